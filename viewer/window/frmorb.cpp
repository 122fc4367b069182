#include "viewer/window/frmorb.h"

#include <array>
#include <exception>

#include "platform/forms/colour.h"
#include "platform/forms/services.h"
#include "platform/text/vbstring.h"
#include "viewer/window/pictures.h"
#include "viewer/window/search.h"
#include "viewer/window/tree_commands.h"

namespace orb::window {

using forms::kSystemWindow;
using forms::kSystemWindowText;

namespace {
// The menu items that only mean something while a database is open.
std::array<forms::MenuItem*, 7> databaseMenus(frmorb& f) {
    return {&f.mnuSaveAsRTF, &f.mnuSaveAsText,      &f.mnuPrintTopic,   &f.mnuOpenObject,
            &f.mnuFind,      &f.mnuCollapseClasses, &f.mnuExpandClasses};
}
} // namespace

frmorb::frmorb(state::ViewerState& state)
    : g(state), tbrORB(this, 585), sldORB(this), tabORB(this), tvwAll(this), fraSearch(this),
      lblTypeSearchW(&fraSearch), txtKeyword(&fraSearch), lstKeywords(&fraSearch),
      lblSelTopic(&fraSearch), lstTopicTitles(&fraSearch), butShowTopics(&fraSearch),
      butViewTopic(&fraSearch), picVP(this), picPA(&picVP), vsbVP(this), txtEditor(this),
      stbORB(this, 285), mnuFile(this, "&File"), mnuFileOpen(&mnuFile, "Open...."),
      mnusepa(&mnuFile, "-"), mnuSaveAsRTF(&mnuFile, "Save Topic as RTF...."),
      mnuSaveAsText(&mnuFile, "Save Topic as text...."), sepb(&mnuFile, "-"),
      mnuPrintTopic(&mnuFile, "Print Topic"), mnusepc(&mnuFile, "-"), fileExit(&mnuFile, "Exit"),
      mnuObjectTree(this, "&Object tree"), mnuOpenObject(&mnuObjectTree, "Open object"),
      sepf(&mnuObjectTree, "-"), mnuFind(&mnuObjectTree, "Search for keywords...."),
      sepe(&mnuObjectTree, "-"), mnuCollapseClasses(&mnuObjectTree, "Collapse Classes"),
      mnuExpandClasses(&mnuObjectTree, "Expand Classes"), mnuHelp(this, "&Help"),
      mnuAboutORB(&mnuHelp, "About the ORB"), sepd(&mnuHelp, "-"),
      www(&mnuHelp, std::string("Visit ") + kWebSite), links(*this), topic(*this) {
    makeControls();
    wireEvents();
    attachTreeCommands(*this);
    attachSearchCommands(*this);
}

frmorb::~frmorb() {
    // No tick may reach a window that is being taken apart.
    tmrFileScan.setEnabled(false);
    tmrTextScan.setEnabled(false);
}

// The designed state of every control.
void frmorb::makeControls() {
    setCaption("orb"); // the loader finds the running viewer by this title
    Move(1470, 630, 8670, 6870);
    widget()->setAttribute(Qt::WA_KeyCompression);

    FillTreeImages(ilsOff95);

    tbrORB.Align();
    butOpen = MakeSoftButton(&tbrORB, 120, 60, 435, 435, ToolPicture::Open,
                             "Opens another database and closes the current one.");
    butSave = MakeSoftButton(&tbrORB, 660, 60, 435, 435, ToolPicture::Save,
                             "Saves the current Topic as a RTF file.");
    butPrint = MakeSoftButton(&tbrORB, 1200, 60, 435, 435, ToolPicture::Print,
                              "Prints the current Topic (does not print pictures)");
    butSearch = MakeSoftButton(&tbrORB, 2040, 60, 435, 435, ToolPicture::Search,
                               "Activates the search dialog");
    butBackward = MakeSoftButton(&tbrORB, 2880, 60, 435, 435, ToolPicture::Backward,
                                 "Steps one object back using the order of the ObjectTree.");
    butPrevious = MakeSoftButton(&tbrORB, 3360, 60, 1035, 435, ToolPicture::Previous,
                                 "Steps back using the order of previously showed objects.");
    butForward = MakeSoftButton(&tbrORB, 4440, 60, 435, 435, ToolPicture::Forward,
                                "Step one object forward using the order of the ObjectTree.");

    sldORB.Move(0, 480, 8115, 405);
    sldORB.setVisible(false);
    sldORB.setToolTipText("Slide me nice");
    sldORB.setMin(0);
    sldORB.setMax(7000);
    sldORB.setValue(2500);
    sldORB.setLargeChange(750);
    sldORB.setSmallChange(1);

    tabORB.Move(0, 840, 3975, 735);
    tabORB.AddTab("Contents", "contents");
    tabORB.AddTab("Search", "search");

    tvwAll.Move(180, 1620, 1695, 2475);
    tvwAll.setImageList(&ilsOff95);

    fraSearch.Move(2160, 780, 5535, 5235);
    fraSearch.setBorderStyle(0);
    fraSearch.setVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &lblTypeSearchW, &txtKeyword, &lstKeywords, &lblSelTopic, &lstTopicTitles,
             &butShowTopics, &butViewTopic}) {
        c->setFontName("MS Sans Serif");
        c->setFontSize(8.25);
    }
    lblTypeSearchW.Move(60, 60, 3615, 255);
    lblTypeSearchW.setCaption("Search for:");
    lblTypeSearchW.setForeColor(kSystemWindowText);
    txtKeyword.Move(60, 300, 3795, 285);
    txtKeyword.setBackColor(0xFFFFFF);
    lstKeywords.Move(300, 720, 4995, 2010);
    lstKeywords.setSorted(false);
    lblSelTopic.Move(60, 3120, 3015, 255);
    lblSelTopic.setCaption("Double Click to select:");
    lblSelTopic.setForeColor(kSystemWindowText);
    lstTopicTitles.Move(60, 3480, 5295, 1620);
    lstTopicTitles.setSorted(true);
    butShowTopics.Move(4140, 240, 1275, 375);
    butShowTopics.setCaption("Show Topics");
    butShowTopics.setVisible(false);
    butViewTopic.Move(4140, 3000, 1275, 375);
    butViewTopic.setCaption("View Topic");
    butViewTopic.setVisible(false);

    picVP.Move(4080, 840, 3915, 3255);
    picVP.setVisible(false);
    picVP.setBackColor(kSystemWindow);
    picVP.setFontName("MS Sans Serif");
    picVP.setFontSize(9.75);

    forms::PictureBox& pa = picPA.box();
    pa.Move(180, 240, 5055, 8000);
    pa.setBorderStyle(0);
    pa.setBackColor(kSystemWindow);
    pa.setFontName("Arial");
    pa.setFontSize(9);

    vsbVP.Move(8100, 600, 255, 3255);
    vsbVP.setVisible(false);
    vsbVP.setMin(0);
    vsbVP.setMax(100);

    txtEditor.Move(4980, 4440, 3975, 1215);
    txtEditor.setVisible(false);

    stbORB.Align();

    tmrFileScan.setInterval(1200);
    tmrFileScan.setEnabled(true);
    tmrTextScan.setInterval(500);
    tmrTextScan.setEnabled(false);

    links.MakeTemplates();

    for (forms::MenuItem* m : databaseMenus(*this))
        m->setEnabled(false);
}

// Every event to its handler, one line each.
void frmorb::wireEvents() {
    Resize = [this] { Form_Resize(); };
    Unload = [this](bool& cancel) { Form_Unload(cancel); };
    tabORB.Click = [this] { tabORB_Click(); };
    sldORB.Change = [this] { sldORB_Change(); };
    sldORB.GotFocus = [this] { sldORB_GotFocus(); };
    vsbVP.Change = [this] { vsbVP_Change(); };
    vsbVP.GotFocus = [this] { vsbVP_GotFocus(); };
    tmrFileScan.Tick = [this] { tmrFileScan_Timer(); };
    tmrTextScan.Tick = [this] { tmrTextScan_Timer(); };
    tvwAll.DblClick = [this] { call(cmd.tvwAll_DblClick); };
    tvwAll.MouseDown = [this](int b, int s, int x, int y) {
        call(cmd.tvwAll_MouseDown, b, s, x, y);
    };
    txtKeyword.Change = [this] { call(cmd.txtKeyword_Change); };
    lstKeywords.Click = [this] { call(cmd.lstKeywords_Click); };
    lstKeywords.DblClick = [this] { call(cmd.lstKeywords_DblClick); };
    lstTopicTitles.Click = [this] { call(cmd.lstTopicTitles_Click); };
    butShowTopics.Click = [this] { call(cmd.butShowTopics_Click); };
    butViewTopic.Click = [this] { call(cmd.butViewTopic_Click); };
    butOpen->Click = [this] { call(cmd.butOpen_Click); };
    butSave->Click = [this] { call(cmd.butSave_Click); };
    butPrint->Click = [this] { call(cmd.butPrint_Click); };
    butSearch->Click = [this] { call(cmd.butSearch_Click); };
    butBackward->Click = [this] { call(cmd.butBackward_Click); };
    butPrevious->Click = [this] { call(cmd.butPrevious_Click); };
    butForward->Click = [this] { call(cmd.butForward_Click); };
    mnuFileOpen.Click = [this] { call(cmd.mnuFileOpen_Click); };
    mnuSaveAsRTF.Click = [this] { call(cmd.mnuSaveAsRTF_Click); };
    mnuSaveAsText.Click = [this] { call(cmd.mnuSaveAsText_Click); };
    mnuPrintTopic.Click = [this] { call(cmd.mnuPrintTopic_Click); };
    fileExit.Click = [this] { fileExit_Click(); };
    mnuOpenObject.Click = [this] { call(cmd.mnuOpenObject_Click); };
    mnuFind.Click = [this] { call(cmd.mnuFind_Click); };
    mnuCollapseClasses.Click = [this] { call(cmd.mnuCollapseClasses_Click); };
    mnuExpandClasses.Click = [this] { call(cmd.mnuExpandClasses_Click); };
    mnuAboutORB.Click = [this] { call(cmd.mnuAboutORB_Click); };
    www.Click = [this] { call(cmd.www_Click); };
}

// The layout pass: every placement on its own, a refused one is skipped.
void frmorb::SetUI() {
    const int W = ScaleWidth();
    const int v = sldORB.Value();
    if (v <= 200) {
        tabORB.setVisible(false);
        tvwAll.setVisible(false);
        fraSearch.setVisible(false);
        picVP.setTop(830);
        picVP.setLeft(60);
        picVP.setWidth(W - 435);
    } else {
        tabORB.setVisible(true);
        tabORB.setWidth(v);
        if (tabORB.SelectedItem() == 1)
            tvwAll.setVisible(true);
        else
            fraSearch.setVisible(true);
        picVP.setTop(830);
        picVP.setLeft(tabORB.Width() + 120);
        picVP.setWidth(W - (tabORB.Width() + 500));
        // Tested on the computed width: at the far right it is negative, which the viewport
        // refuses, keeping its old width.
        const bool wide = W - (tabORB.Width() + 500) > 1500; // narrower, unreadable
        picVP.setVisible(wide);
        vsbVP.setVisible(wide);
    }
    if (Height() < 500) return;

    const int S = stbORB.Top();
    const std::int32_t Wi = text::CLng(W);
    const std::int32_t H = text::CLng(S - 830.0);
    const int p = sldORB.Value();

    sldORB.setWidth(Wi);
    sldORB.setMax(Wi); // may move the slider: sldORB_Change runs in here

    stbORB.Align();
    tmrTextScan.setEnabled(false);

    tabORB.setTop(830);
    tabORB.setLeft(60);
    tabORB.setHeight(S - 830);
    tabORB.setWidth(sldORB.Value() - 60);

    picVP.setHeight(H);
    picVP.setLeft(p + 120);
    picVP.setWidth(Wi - p - 495);

    txtEditor.setTop(830);
    txtEditor.setLeft(picVP.Left());
    txtEditor.setWidth(picVP.Width());
    txtEditor.setHeight(H);
    txtEditor.setRightMargin(txtEditor.Width() - 250);

    vsbVP.setTop(830);
    vsbVP.setLeft(W - 315);
    vsbVP.setHeight(H);
    vsbVP.setLargeChange(H / 300);

    tvwAll.setTop(tabORB.ClientTop());
    tvwAll.setLeft(tabORB.ClientLeft());
    tvwAll.setHeight(tabORB.ClientHeight() + 68);
    tvwAll.setWidth(tabORB.ClientWidth() + 68);

    fraSearch.setTop(tabORB.ClientTop());
    fraSearch.setLeft(tabORB.ClientLeft());
    fraSearch.setHeight(tabORB.ClientHeight());
    fraSearch.setWidth(tabORB.ClientWidth());

    const int Fw = fraSearch.Width(), Fh = fraSearch.Height();
    txtKeyword.setWidth(Fw - 120);
    lstKeywords.setWidth(Fw - 360);
    lstKeywords.setHeight(text::CLng(Fh * 0.5));
    lstTopicTitles.setHeight(text::CLng(Fh * 0.31));
    lblSelTopic.setTop(lstKeywords.Top() + lstKeywords.Height() + 180);
    lstTopicTitles.setTop(lblSelTopic.Top() + 230);
    lstTopicTitles.setWidth(Fw - 120);

    if (tabORB.Width() > vsbVP.Left()) vsbVP.setVisible(false);
    g.gResizePending = state::False;
}

void frmorb::SetMenuStatus(std::int32_t flgStatus) {
    const bool b = flgStatus != 0;
    for (forms::MenuItem* m : databaseMenus(*this))
        m->setEnabled(b);
    for (SoftButton* bt : {butSave.get(), butSearch.get(), butBackward.get(), butForward.get(),
                           butPrint.get(), butPrevious.get()})
        bt->setEnabled(b);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&sldORB, &tvwAll, &picVP}) {
        c->setVisible(b);
        c->setEnabled(b);
    }
}

// A burst of resizes costs one layout per tick of the page timer.
void frmorb::Form_Resize() {
    tbrORB.Align();
    stbORB.Align();
    if (Height() > 500) {
        g.gResizePending = state::True;
        tmrTextScan.setEnabled(true);
    }
}

void frmorb::tabORB_Click() {
    if (tabORB.SelectedItem() == 1) {
        fraSearch.setVisible(false);
        tvwAll.setVisible(true);
    } else {
        tvwAll.setVisible(false);
        fraSearch.setVisible(true);
    }
}

void frmorb::sldORB_Change() {
    try {
        SetUI();
        SDText();
    } catch (const std::exception&) {
        picVP.setVisible(false);
        vsbVP.setVisible(false);
        tvwAll.setWidth(ScaleWidth());
    }
}

void frmorb::sldORB_GotFocus() {
    if (picPA.Visible())
        picVP.SetFocus();
    else if (tvwAll.Visible())
        tvwAll.SetFocus();
}

// Scrolling moves the drawn page; nothing is drawn again.
void frmorb::vsbVP_Change() {
    setPageTop(-250 * vsbVP.Value());
}

void frmorb::vsbVP_GotFocus() {
    if (picPA.Visible()) picPA.SetFocus();
}

void frmorb::fileExit_Click() {
    widget()->close();
}

void frmorb::Form_Unload(bool& cancel) {
    if (cmd.Form_Unload) {
        cmd.Form_Unload(cancel);
        return;
    }
    tmrFileScan.setEnabled(false);
    tmrTextScan.setEnabled(false);
    g.gDBFile.close();
    forms::End();
}

} // namespace orb::window
