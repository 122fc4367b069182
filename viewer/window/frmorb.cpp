// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/frmorb.h"

#include <algorithm>
#include <array>
#include <exception>

#include "platform/forms/colour.h"
#include "platform/services/services.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "viewer/page/attach.h"
#include "viewer/window/pictures.h"

namespace orb::window {

using forms::kSystemWindow;
using forms::kSystemWindowText;

namespace {
// The menu items that only mean something while a database is open.
std::array<forms::MenuItem*, 14> databaseMenus(frmorb& f) {
    // makeControls and SetMenuStatus both walk this list, so an item added here starts disabled
    // and then follows the database. The 14 in the type must match the entries: with fewer, the
    // rest of the array would be null pointers, which both loops dereference.
    return {&f.mnuSaveAsRTF,       &f.mnuSaveAsText,    &f.mnuExportPDF,
            &f.mnuPrintTopic,      &f.mnuOpenObject,    &f.mnuFind,
            &f.mnuFindText,        &f.mnuNextHit,       &f.mnuPreviousHit,
            &f.mnuCollapseClasses, &f.mnuExpandClasses, &f.mnuBackward,
            &f.mnuPrevious,        &f.mnuForward};
}

} // namespace

// A child control takes its parent's address here, and a menu item that of its menu. Members are
// built in the order the class declares them, whatever the order of this list, so a parent has to
// be declared before its children.
frmorb::frmorb(state::ViewerState& state, ProgramForms& forms)
    : g(state), tbrORB(this, 585), sldORB(this), tabORB(this), tvwAll(this), fraSearch(this),
      lblTypeSearchW(&fraSearch), txtKeyword(&fraSearch), lstKeywords(&fraSearch),
      lblSelTopic(&fraSearch), lstTopicTitles(&fraSearch), butShowTopics(&fraSearch),
      butViewTopic(&fraSearch), picVP(this), picPA(&picVP), vsbVP(this), fraFindBar(this),
      lblFindPage(&fraFindBar), txtFindPage(&fraFindBar), butFindPrevious(&fraFindBar),
      butFindNext(&fraFindBar), lblFindCount(&fraFindBar), butFindClose(&fraFindBar),
      txtEditor(this), stbORB(this, 285), mnuFile(this, tr8("&File")),
      mnuFileOpen(&mnuFile, tr8("&Open....")), mnuRecent(&mnuFile, tr8("Recent &databases")),
      mnusepa(&mnuFile, "-"), mnuSaveAsRTF(&mnuFile, tr8("Save Topic as &RTF....")),
      mnuSaveAsText(&mnuFile, tr8("Save Topic as &text....")),
      mnuExportPDF(&mnuFile, tr8("&Export Topic as PDF....")), sepb(&mnuFile, "-"),
      mnuPrintTopic(&mnuFile, tr8("&Print Topic")), mnusepc(&mnuFile, "-"),
      fileExit(&mnuFile, tr8("E&xit")), mnuEdit(this, tr8("&Edit")),
      mnuCopy(&mnuEdit, tr8("&Copy")), mnuSelectAll(&mnuEdit, tr8("Select &all")),
      sepEdit(&mnuEdit, "-"), mnuFindInPage(&mnuEdit, tr8("&Find in page....")),
      mnuView(this, tr8("&View")), mnuZoomIn(&mnuView, tr8("Zoom &in")),
      mnuZoomOut(&mnuView, tr8("Zoom &out")), mnuZoomNormal(&mnuView, tr8("&Normal size")),
      mnuObjectTree(this, tr8("&Object tree")), mnuOpenObject(&mnuObjectTree, tr8("&Open object")),
      sepf(&mnuObjectTree, "-"), mnuFind(&mnuObjectTree, tr8("&Search for keywords....")),
      mnuFindText(&mnuObjectTree, tr8("&Find text in topics....")),
      mnuNextHit(&mnuObjectTree, tr8("&Next hit on the page")),
      mnuPreviousHit(&mnuObjectTree, tr8("&Previous hit on the page")), sepe(&mnuObjectTree, "-"),
      mnuCollapseClasses(&mnuObjectTree, tr8("&Collapse Classes")),
      mnuExpandClasses(&mnuObjectTree, tr8("&Expand Classes")), mnuGo(this, tr8("&Go")),
      mnuGoBack(&mnuGo, tr8("&Back")), mnuGoForward(&mnuGo, tr8("F&orward")),
      mnuHistory(&mnuGo, tr8("&History")), sepg(&mnuGo, "-"),
      mnuBackward(&mnuGo, tr8("Back&ward in the tree")),
      mnuForward(&mnuGo, tr8("Forward in the &tree")), mnuPrevious(&mnuGo, tr8("&Previous")),
      mnuBookmarks(this, tr8("&Bookmarks")),
      mnuAddBookmark(&mnuBookmarks, tr8("&Add bookmark....")),
      mnuRenameBookmark(&mnuBookmarks, tr8("&Rename this bookmark....")),
      mnuDeleteBookmark(&mnuBookmarks, tr8("&Delete this bookmark")), sepk(&mnuBookmarks, "-"),
      mnuHelp(this, tr8("&Help")), mnuAboutORB(&mnuHelp, tr8("&About the ORB")),
      sepd(&mnuHelp, "-"), www(&mnuHelp, text::Arg(tr8("&Visit %1"), {kWebSite})),
      mnuPage(this, tr8("P&age")), mnuPageCopy(&mnuPage, tr8("&Copy")),
      mnuPageSelectAll(&mnuPage, tr8("Select &all")),
      mnuCopyLinkCaption(&mnuPage, tr8("Copy &link caption")), tree(tvwAll.Nodes, g, *this),
      search(g, *this), file(*this), links(*this), topic(*this), findText(*this), selection(*this),
      reader(*this), findBar(*this), places(*this), start(*this), go(*this), bookmarks(*this),
      forms_(forms) {
    // Controls first, events second: wireEvents dereferences the tool bar buttons that
    // makeControls creates. The designed values, such as the slider's 2500, are also set while no
    // handler is attached, so they start no layout of a half-built window.
    makeControls();
    wireEvents();
}

frmorb::~frmorb() {
    // Nothing may reach a window that is being taken apart: no tick, and no focus moving on
    // from a link widget as it goes.
    picPA.box().TabKey = nullptr;
    tmrFileScan.setEnabled(false);
    tmrTextScan.setEnabled(false);
}

// Made on first use and then kept. The one frmNote remembers that it has been centred, so later
// notes come up where the last one stood.
frmNote& frmorb::Note() {
    if (!note_) note_ = std::make_unique<frmNote>(g, *this);
    return *note_;
}

// The designed state of every control.
void frmorb::makeControls() {
    setCaption("orb"); // the loader finds the running viewer by this title
    // Positions and sizes are in twips, 1440 to the inch. At 96 pixels to the inch 15 twips make a
    // pixel, so this window is 578 by 458 pixels.
    Move(1470, 630, 8670, 6870);
    widget()->setAttribute(Qt::WA_KeyCompression);

    FillTreeImages(ilsOff95);

    tbrORB.Align();
    // Neighbours in this first group start 540 twips apart (120, 660, 1200), which leaves 105
    // between buttons 435 wide. Search starts at 2040, 405 after the end of Print, and so stands
    // apart.
    butOpen = MakeSoftButton(&tbrORB, 120, 60, 435, 435, ToolPicture::Open,
                             tr8("Opens another database and closes the current one."), tr("Open"));
    butSave = MakeSoftButton(&tbrORB, 660, 60, 435, 435, ToolPicture::Save,
                             tr8("Saves the current Topic as a RTF file."), tr("Save"));
    butPrint = MakeSoftButton(&tbrORB, 1200, 60, 435, 435, ToolPicture::Print,
                              tr8("Prints the current Topic"), tr("Print"));
    butSearch = MakeSoftButton(&tbrORB, 2040, 60, 435, 435, ToolPicture::Search,
                               tr8("Activates the search dialog"), tr("Search"));
    butBackward = MakeSoftButton(&tbrORB, 2880, 60, 435, 435, ToolPicture::Backward,
                                 tr8("Steps one object back using the order of the ObjectTree."),
                                 tr("Backward"));
    butPrevious = MakeSoftButton(&tbrORB, 3360, 60, 1035, 435, ToolPicture::Previous,
                                 tr8("Steps back using the order of previously showed objects."),
                                 tr("Previous"));
    butForward = MakeSoftButton(&tbrORB, 4440, 60, 435, 435, ToolPicture::Forward,
                                tr8("Step one object forward using the order of the ObjectTree."),
                                tr("Forward"));

    sldORB.Move(0, 480, 8115, 405);
    sldORB.setVisible(false);
    sldORB.setToolTipText(tr8("Slide me nice"));
    sldORB.setMin(0);
    // The slider's value is the width of the side panel in twips. This maximum holds until the
    // first full layout, where SetUI replaces it with the width of the window.
    sldORB.setMax(7000);
    sldORB.setValue(2500);
    sldORB.setLargeChange(750);
    sldORB.setSmallChange(1);
    sldORB.setAccessibleName(tr("Width of the side panel"));

    tabORB.Move(0, 840, 3975, 735);
    // The order of the two calls matters: the tabs are addressed by number, 1 for Contents and 2
    // for Search, in showTabPanel, ShowContents and ShowSearchPanel.
    tabORB.AddTab(tr8("Contents"), "contents");
    tabORB.AddTab(tr8("Search"), "search");

    tvwAll.Move(180, 1620, 1695, 2475);
    tvwAll.setImageList(&ilsOff95);
    tvwAll.setAccessibleName(tr("Object tree"));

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
    lblTypeSearchW.setCaption(tr8("Search for:"));
    lblTypeSearchW.setForeColor(kSystemWindowText);
    lblTypeSearchW.setBuddy(txtKeyword);
    txtKeyword.Move(60, 300, 3795, 285);
    txtKeyword.setLightColours(); // its white needs the dark text it was designed with
    txtKeyword.setBackColor(0xFFFFFF);
    lstKeywords.Move(300, 720, 4995, 2010);
    lstKeywords.setSorted(false);
    lstKeywords.setAccessibleName(tr("Keywords"));
    lblSelTopic.Move(60, 3120, 3015, 255);
    lblSelTopic.setCaption(tr8("Double Click to select:"));
    lblSelTopic.setForeColor(kSystemWindowText);
    lstTopicTitles.Move(60, 3480, 5295, 1620);
    // Sorting breaks the link between a row and the order in which titles were added. That is why
    // AddTitles stores the record number with each title and TitleItemData reads it back from the
    // row.
    lstTopicTitles.setSorted(true);
    lstTopicTitles.setAccessibleName(tr("Topics"));
    lstTopicTitles.setAccessibleDescription(tr("Double Click to select"));
    butShowTopics.Move(4140, 240, 1275, 375);
    butShowTopics.setCaption(tr8("Show Topics"));
    butShowTopics.setVisible(false);
    butViewTopic.Move(4140, 3000, 1275, 375);
    butViewTopic.setCaption(tr8("View Topic"));
    // Hidden: a click on a title, or Space on it, runs View Topic; Tab goes from the box to
    // the keywords and on to the titles.
    butViewTopic.setVisible(false);
    forms::SetTabOrder({&txtKeyword, &lstKeywords, &lstTopicTitles});

    // The viewport is the window onto the page: picPA is its child, designed 8000 twips high
    // against 3255 here, and scrolling moves the child's top while the viewport stays.
    picVP.Move(4080, 840, 3915, 3255);
    picVP.setVisible(false);
    // The page and its links keep the light colours their topics were written against.
    picVP.setLightColours();
    picVP.setBackColor(kSystemWindow);
    picVP.setFontName("MS Sans Serif");
    picVP.setFontSize(9.75);

    forms::PictureBox& pa = picPA.box();
    pa.Move(180, 240, 5055, 8000);
    pa.setBorderStyle(0);
    pa.setTabStop(true); // Tab reaches the page, and from there its links (PageLinks)
    pa.setBackColor(kSystemWindow);
    pa.setFontName("Arial");
    pa.setFontSize(9);

    vsbVP.Move(8100, 600, 255, 3255);
    vsbVP.setVisible(false);
    vsbVP.setMin(0);
    vsbVP.setMax(100);

    // The find bar gets no place here. SetUI places it, and only while it is visible, so showing
    // or hiding it needs a layout pass to share out the room.
    fraFindBar.setBorderStyle(0);
    fraFindBar.setVisible(false);
    lblFindPage.setCaption(tr8("Find:"));
    lblFindPage.setBuddy(txtFindPage);
    butFindPrevious.setCaption(tr8("Previous"));
    butFindNext.setCaption(tr8("Next"));
    butFindClose.setCaption(tr8("Close"));
    lblFindCount.setCaption("");
    for (forms::CommandButton* b : {&butFindPrevious, &butFindNext, &butFindClose})
        b->setTabStop(false); // Enter, Shift+Enter and Escape in the box do what they do
    vsbVP.setAccessibleName(tr("Page position"));

    txtEditor.Move(4980, 4440, 3975, 1215);
    txtEditor.setVisible(false);

    stbORB.Align();

    tmrFileScan.setInterval(1200);
    tmrFileScan.setEnabled(true);
    // The page timer starts switched off. Form_Resize and StartPageTimer turn it on, and SetUI
    // turns it off again once it gets as far as placing the controls.
    tmrTextScan.setInterval(500);
    tmrTextScan.setEnabled(false);
    // The commands run under an error trap; a cancel must end them there.
    dlgORB.setCancelError(true);

    links.MakeTemplates();

    // Every command from the keyboard: the desktop's keys for the standard ones. None is
    // Enter alone, which the loader sends to the window it brings to the front.
    mnuFileOpen.setShortcut(QKeySequence::Open);
    mnuPrintTopic.setShortcut(QKeySequence::Print);
    fileExit.setShortcut(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuOpenObject.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    mnuFind.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuFindInPage.setShortcut(QKeySequence::Find, QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuFindText.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mnuNextHit.setShortcut(QKeySequence(Qt::Key_F3));
    mnuPreviousHit.setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    // Backward and Forward step through the tree's order, up and down it.
    mnuBackward.setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    mnuPrevious.setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    mnuGoBack.setShortcut(QKeySequence::Back, QKeySequence(Qt::ALT | Qt::Key_Left));
    mnuGoForward.setShortcut(QKeySequence::Forward, QKeySequence(Qt::ALT | Qt::Key_Right));
    mnuAddBookmark.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // On many keyboards plus is Shift with the equals key, so Ctrl with either one zooms in and
    // nobody has to hold Shift.
    mnuZoomIn.setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    mnuZoomOut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    mnuZoomNormal.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    mnuForward.setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    mnuAboutORB.setShortcut(QKeySequence::HelpContents);
    mnuCopy.setShortcut(QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuSelectAll.setShortcut(QKeySequence::SelectAll, QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuPage.setVisible(false); // pops up over the page only

    for (forms::MenuItem* m : databaseMenus(*this))
        m->setEnabled(false);
    for (forms::MenuItem* m :
         {&mnuGoBack, &mnuGoForward, &mnuAddBookmark, &mnuRenameBookmark, &mnuDeleteBookmark})
        m->setEnabled(false); // until there is somewhere to go, something to bookmark
    // Like the five items above, these two are not in databaseMenus, so SetMenuStatus does not
    // touch them and opening a database does not enable them by that route.
    mnuHistory.setEnabled(false);
    mnuRecent.setEnabled(false);
    AcceptFileDrops(); // a .hdb dropped on the window opens
}

// Every event to its handler, one line each.
void frmorb::wireEvents() {
    Resize = [this] { Form_Resize(); };
    Unload = [this](bool& cancel) { Form_Unload(cancel); };
    BackForward = [this](int direction) { go.Form_BackForward(direction); };
    FilesDropped = [this](const std::vector<std::string>& paths) {
        places.Form_FilesDropped(paths);
    };
    tabORB.Click = [this] { tabORB_Click(); };
    sldORB.Change = [this] { sldORB_Change(); };
    sldORB.GotFocus = [this] { sldORB_GotFocus(); };
    vsbVP.Change = [this] { vsbVP_Change(); };
    vsbVP.GotFocus = [this] { vsbVP_GotFocus(); };
    picVP.MouseWheel = [this](int lines, int shift) { return picVP_MouseWheel(lines, shift); };
    picVP.Resize = [this] { picVP_Resize(); };
    picVP.KeyDown = [this](int key, int shift) { return picVP_KeyDown(key, shift); };
    // This handler calls into links and is the one the destructor takes away again, because the
    // focus can still move while the link controls are being destroyed.
    picPA.box().TabKey = [this](bool forward) { return links.picPA_TabKey(forward); };
    picPA.box().MouseDown = [this](int b, int s, int x, int y) {
        selection.picPA_MouseDown(b, s, x, y);
    };
    picPA.box().MouseMove = [this](int b, int s, int x, int y) {
        selection.picPA_MouseMove(b, s, x, y);
    };
    picPA.box().MouseUp = [this](int b, int s, int x, int y) {
        selection.picPA_MouseUp(b, s, x, y);
    };
    picPA.box().MouseDblClick = [this](int b, int s, int x, int y) {
        selection.picPA_MouseDblClick(b, s, x, y);
    };
    // The Edit menu and the page's pop-up menu have items of their own but share the handlers, so
    // a change to copying or selecting shows in both.
    mnuCopy.Click = [this] { selection.mnuCopy_Click(); };
    mnuPageCopy.Click = [this] { selection.mnuCopy_Click(); };
    mnuSelectAll.Click = [this] { selection.mnuSelectAll_Click(); };
    mnuPageSelectAll.Click = [this] { selection.mnuSelectAll_Click(); };
    mnuCopyLinkCaption.Click = [this] { selection.mnuCopyLinkCaption_Click(); };
    mnuFindInPage.Click = [this] { findBar.mnuFindInPage_Click(); };
    txtFindPage.Change = [this] { findBar.txtFindPage_Change(); };
    txtFindPage.KeyDown = [this](int key, int shift) {
        return findBar.txtFindPage_KeyDown(key, shift);
    };
    butFindNext.Click = [this] { findBar.butFindNext_Click(); };
    butFindPrevious.Click = [this] { findBar.butFindPrevious_Click(); };
    butFindClose.Click = [this] { findBar.butFindClose_Click(); };
    mnuZoomIn.Click = [this] { places.mnuZoomIn_Click(); };
    mnuZoomOut.Click = [this] { places.mnuZoomOut_Click(); };
    mnuZoomNormal.Click = [this] { places.mnuZoomNormal_Click(); };
    mnuGoBack.Click = [this] { go.mnuGoBack_Click(); };
    mnuGoForward.Click = [this] { go.mnuGoForward_Click(); };
    mnuAddBookmark.Click = [this] { bookmarks.mnuAddBookmark_Click(); };
    mnuRenameBookmark.Click = [this] { bookmarks.mnuRenameBookmark_Click(); };
    mnuDeleteBookmark.Click = [this] { bookmarks.mnuDeleteBookmark_Click(); };
    tmrFileScan.Tick = [this] { tmrFileScan_Timer(); };
    tmrTextScan.Tick = [this] { tmrTextScan_Timer(); };
    fileExit.Click = [this] { fileExit_Click(); };

    tvwAll.DblClick = [this] { tree.tvwAll_DblClick(); };
    tvwAll.MouseDown = [this](int b, int s, int x, int y) { tree.tvwAll_MouseDown(b, s, x, y); };
    mnuOpenObject.Click = [this] { tree.mnuOpenObject_Click(); };
    mnuCollapseClasses.Click = [this] { tree.mnuCollapseClasses_Click(); };
    mnuExpandClasses.Click = [this] { tree.mnuExpandClasses_Click(); };
    // The tool bar buttons are held by pointer, the menu items are members; each pair runs the
    // same handler. The handlers have to tolerate being reached from either.
    butBackward->Click = [this] { tree.butBackward_Click(); };
    mnuBackward.Click = [this] { tree.butBackward_Click(); };
    butPrevious->Click = [this] { tree.butPrevious_Click(); };
    mnuPrevious.Click = [this] { tree.butPrevious_Click(); };
    butForward->Click = [this] { tree.butForward_Click(); };
    mnuForward.Click = [this] { tree.butForward_Click(); };

    butSearch->Click = [this] { search.butSearch_Click(); };
    mnuFind.Click = [this] { search.mnuFind_Click(); };
    txtKeyword.Change = [this] { search.txtKeyword_Change(); };
    lstKeywords.DblClick = [this] { search.lstKeywords_DblClick(); };
    // The two key handlers sit in this window instead of in search: they decide which keys count
    // and then call the same command as a double click on the keyword list.
    txtKeyword.KeyDown = [this](int key, int shift) { return txtKeyword_KeyDown(key, shift); };
    lstKeywords.KeyDown = [this](int key, int shift) { return lstKeywords_KeyDown(key, shift); };
    butShowTopics.Click = [this] { search.butShowTopics_Click(); };
    lstTopicTitles.Click = [this] { search.lstTopicTitles_Click(); };
    butViewTopic.Click = [this] { search.butViewTopic_Click(); };

    mnuFindText.Click = [this] { findText.mnuFindText_Click(); };
    mnuNextHit.Click = [this] { findText.mnuNextHit_Click(); };
    mnuPreviousHit.Click = [this] { findText.mnuPreviousHit_Click(); };

    // These are arrays of controls with one handler for the whole array; Index says which of its
    // controls was clicked.
    lblJT.Click = [this](int Index) { links.lblJT_Click(Index); };
    lblJN.Click = [this](int Index) { links.lblJN_Click(Index); };
    butJB.Click = [this](int Index) { links.butJB_Click(Index); };
    imgJP.Click = [this](int Index) { links.imgJP_Click(Index); };
    butAS.Click = [this](int Index) { links.butAS_Click(Index); };
    butQV.Click = [this](int Index) { links.butQV_Click(Index); };

    butOpen->Click = [this] { file.butOpen_Click(); };
    mnuFileOpen.Click = [this] { file.mnuFileOpen_Click(); };
    butSave->Click = [this] { file.butSave_Click(); };
    mnuSaveAsRTF.Click = [this] { file.mnuSaveAsRTF_Click(); };
    mnuSaveAsText.Click = [this] { file.mnuSaveAsText_Click(); };
    mnuExportPDF.Click = [this] { file.mnuExportPDF_Click(); };
    butPrint->Click = [this] { file.butPrint_Click(); };
    mnuPrintTopic.Click = [this] { file.mnuPrintTopic_Click(); };
    mnuAboutORB.Click = [this] { file.mnuAboutORB_Click(); };
    www.Click = [this] { file.www_Click(); };
}

// The layout pass: every placement on its own, a refused one is skipped.
void frmorb::SetUI() {
    // The pass has two halves. The first follows the slider and decides what is visible; the
    // second gives everything its size and is left out for a very low window. Both can run nested,
    // because changing the slider's maximum may move the slider, which calls this method again.
    const int W = ScaleWidth();
    const int v = sldORB.Value();
    // At 200 or less the side panel counts as closed. The left edge and width given to the
    // viewport here last only if the method returns early below; otherwise the second half sets
    // both again from the slider.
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
        // The other panel is hidden too: a load shows the tree, which would stand in the
        // search panel with the Search tab open.
        showTabPanel();
        picVP.setTop(830);
        picVP.setLeft(tabORB.Width() + 120);
        picVP.setWidth(W - (tabORB.Width() + 500));
        // Tested on the computed width: at the far right it is negative, which the viewport
        // refuses, keeping its old width.
        const bool wide = W - (tabORB.Width() + 500) > 1500; // narrower, unreadable
        picVP.setVisible(wide);
        vsbVP.setVisible(wide);
    }
    // The page starts 830 below the top, so a window this low has no room for it and the heights
    // below would be negative. gResizePending and the page timer stay as they were.
    if (Height() < 500) return;

    const int S = stbORB.Top();
    const std::int32_t Wi = text::CLng(W);
    // The height from the page's top at 830 down to the status bar: with the bar at 6000 it is
    // 5170.
    const std::int32_t H = text::CLng(S - 830.0);
    const int p = sldORB.Value();

    sldORB.setWidth(Wi);
    sldORB.setMax(Wi); // may move the slider: sldORB_Change runs in here

    stbORB.Align();
    // The layout that Form_Resize put off is being done now, so the timer that was waiting to do
    // it can stop.
    tmrTextScan.setEnabled(false);

    tabORB.setTop(830);
    tabORB.setLeft(60);
    tabORB.setHeight(S - 830);
    // The tabs start at 60, so taking 60 off the width makes them end at the slider's value: 60 +
    // 2440 = 2500. The viewport begins 120 beyond that.
    tabORB.setWidth(sldORB.Value() - 60);

    picVP.setHeight(H);
    picVP.setLeft(p + 120);
    // The right edge does not depend on the slider. With a width of 8115 and the slider at 2500
    // the viewport starts at 2620 and is 5120 wide, ending at 7740; the scroll bar starts 60
    // later, at 7800, and its 255 end 60 short of the window's edge.
    picVP.setWidth(Wi - p - 495);

    txtEditor.setTop(830);
    txtEditor.setLeft(picVP.Left());
    txtEditor.setWidth(picVP.Width());
    txtEditor.setHeight(H);
    txtEditor.setRightMargin(txtEditor.Width() - 250);

    vsbVP.setTop(830);
    vsbVP.setLeft(W - 315);
    vsbVP.setHeight(H);
    // One page of scrolling grows with the viewport: a height of 5170 gives 17 by integer
    // division. The wheel and the arrow keys do not use this value, Page Up and Page Down do.
    vsbVP.setLargeChange(H / 300);

    // An open find bar takes the lowest part of the page's room.
    if (fraFindBar.Visible()) {
        // The bar's height comes off the viewport and the scroll bar, and the bar starts where
        // they now end. The limit at 0 keeps a low window from giving a negative height. The page
        // step set above was for the full height, so it is worked out again.
        const int Hv = std::max(0, H - kFindBarHeight);
        picVP.setHeight(Hv);
        vsbVP.setHeight(Hv);
        vsbVP.setLargeChange(Hv / 300);
        // The bar runs from the page's left edge to 60 short of the window's, so it reaches under
        // the scroll bar as well. Arrange comes after Move because it takes the new width.
        fraFindBar.Move(picVP.Left(), 830 + Hv, std::max(0, W - picVP.Left() - 60), kFindBarHeight);
        findBar.Arrange(fraFindBar.Width());
    }

    // The client area is asked for only now, after the tabs have their new size. The tree and the
    // search frame get the same corner; showTabPanel sees to it that one of them shows at a time.
    tvwAll.setTop(tabORB.ClientTop());
    tvwAll.setLeft(tabORB.ClientLeft());
    tvwAll.setHeight(tabORB.ClientHeight() + 68);
    tvwAll.setWidth(tabORB.ClientWidth() + 68);

    fraSearch.setTop(tabORB.ClientTop());
    fraSearch.setLeft(tabORB.ClientLeft());
    fraSearch.setHeight(tabORB.ClientHeight());
    fraSearch.setWidth(tabORB.ClientWidth());

    const int Fw = fraSearch.Width(), Fh = fraSearch.Height();
    // The box and the titles start at 60 and keep 60 free on the right, hence 120 less than the
    // frame. The keywords start at 300, hence 360 less.
    txtKeyword.setWidth(Fw - 120);
    lstKeywords.setWidth(Fw - 360);
    // In a frame 5000 high the keywords take 2500 from 720 to 3220, the label stands at 3400 and
    // the titles at 3630. Their 1550 would end at 5180, so the check below cuts them to 1370. At
    // 6000 they end at 5990 and keep their share.
    lstKeywords.setHeight(text::CLng(Fh * 0.5));
    lstTopicTitles.setHeight(text::CLng(Fh * 0.31));
    lblSelTopic.setTop(lstKeywords.Top() + lstKeywords.Height() + 180);
    lstTopicTitles.setTop(lblSelTopic.Top() + 230);
    lstTopicTitles.setWidth(Fw - 120);
    // In a low window the titles would reach past the frame, under the status bar, where
    // their last rows and the end of their scroll bar cannot be reached.
    if (lstTopicTitles.Top() + lstTopicTitles.Height() > Fh)
        lstTopicTitles.setHeight(std::max(0, Fh - lstTopicTitles.Top()));

    // A panel wide enough to reach the scroll bar's place would overlap it, so the bar gives way.
    // This comes last because it overrides the visibility set from the slider.
    if (tabORB.Width() > vsbVP.Left()) vsbVP.setVisible(false);
    // Cleared at the very end: after the early return above, or a placement that throws, the flag
    // keeps its value.
    g.gResizePending = state::False;
}

// Zero means no database and any other value means one is open. Opening a file is not among the
// things switched, on the menu or the tool bar, or there would be no way out of the empty state.
void frmorb::SetMenuStatus(std::int32_t flgStatus) {
    const bool b = flgStatus != 0;
    for (forms::MenuItem* m : databaseMenus(*this))
        m->setEnabled(b);
    for (SoftButton* bt : {butSave.get(), butSearch.get(), butBackward.get(), butForward.get(),
                           butPrint.get(), butPrevious.get()})
        bt->setEnabled(b);
    // This shows the tree whichever tab is selected; the next SetUI with an open side panel puts
    // that right through showTabPanel. The page itself is a child of picVP and appears and
    // vanishes with it.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&sldORB, &tvwAll, &picVP}) {
        c->setVisible(b);
        c->setEnabled(b);
    }
}

// A burst of resizes costs one layout per tick of the page timer.
void frmorb::Form_Resize() {
    // The tool bar and the status bar follow the window at once. The rest waits for the timer, and
    // SetUI then reads the status bar's top to work out the page's height.
    tbrORB.Align();
    stbORB.Align();
    // SetUI does not place anything below a height of 500, so a window that low asks for no
    // layout.
    if (Height() > 500) {
        g.gResizePending = state::True;
        tmrTextScan.setEnabled(true);
    }
}

void frmorb::tabORB_Click() {
    showTabPanel();
}

// Tab 1 shows the tree; any other answer, no selected tab included, shows the search frame. The
// one is hidden before the other is shown. SetUI calls this too, so a layout also corrects a panel
// that was shown out of turn.
void frmorb::showTabPanel() {
    if (tabORB.SelectedItem() == 1) {
        fraSearch.setVisible(false);
        tvwAll.setVisible(true);
    } else {
        tvwAll.setVisible(false);
        fraSearch.setVisible(true);
    }
}

// The layout goes first so that SDText finds the viewport at its new size. SetUI may move the
// slider itself and so arrive here again before the outer call has finished.
void frmorb::sldORB_Change() {
    try {
        SetUI();
        SDText();
    } catch (const std::exception&) {
        // When the layout or the text fails, the window falls back to the tree alone across its
        // full width. The error goes no further, so a slider movement cannot end the program with
        // a std::exception.
        picVP.setVisible(false);
        vsbVP.setVisible(false);
        tvwAll.setWidth(ScaleWidth());
    }
}

// The slider passes the focus on, to the viewport if the page is visible and otherwise to the
// tree, so the keys pressed after dragging it go there. With neither visible it keeps the focus.
void frmorb::sldORB_GotFocus() {
    if (picPA.Visible())
        picVP.SetFocus();
    else if (tvwAll.Visible())
        tvwAll.SetFocus();
}

// Scrolling moves the drawn page; nothing is drawn again.
void frmorb::vsbVP_Change() {
    // Scrolling down moves the page up, hence the minus: a value of 10 puts the page's top ten
    // steps above the viewport's.
    setPageTop(-page::kScrollStepTwips * vsbVP.Value());
    go.vsbVP_Change();
}

// A taller or shorter viewport shows other link controls.
void frmorb::picVP_Resize() {
    links.ShowInView();
}

bool frmorb::picVP_MouseWheel(int lines, int shift) {
    // The whole shift state is compared, so Ctrl together with another modifier does not zoom but
    // scrolls like the plain wheel.
    if (shift == 2) return places.ZoomWheel(lines); // Ctrl with the wheel zooms
    if (!vsbVP.Visible()) return false;
    // Held within the bar's range: at 98 of 100, three lines give 100. The answer is true even
    // when the value did not change, so at the end of the page the wheel still counts as used.
    vsbVP.setValue(std::clamp(vsbVP.Value() + lines, vsbVP.Min(), vsbVP.Max()));
    return true;
}

bool frmorb::picVP_KeyDown(int keyCode, int shift) {
    // The selection sees the key first, with its modifiers, and what it takes does not scroll. Of
    // the rest, only keys without a modifier move the page, and only while there is a scroll bar.
    if (selection.picPA_KeyDown(keyCode, shift)) return true;
    if (shift != 0 || !vsbVP.Visible()) return false;
    int to;
    switch (keyCode) {
    case forms::vbKeyPageDown:
        to = vsbVP.Value() + vsbVP.LargeChange();
        break;
    case forms::vbKeyPageUp:
        to = vsbVP.Value() - vsbVP.LargeChange();
        break;
    case forms::vbKeyDown:
        to = vsbVP.Value() + vsbVP.SmallChange();
        break;
    case forms::vbKeyUp:
        to = vsbVP.Value() - vsbVP.SmallChange();
        break;
    case forms::vbKeyHome:
        to = vsbVP.Min();
        break;
    case forms::vbKeyEnd:
        to = vsbVP.Max();
        break;
    default:
        return false;
    }
    // The steps above may overshoot either end; they are brought back into range here in one
    // place, so Page Down near the bottom lands exactly on the maximum.
    vsbVP.setValue(std::clamp(to, vsbVP.Min(), vsbVP.Max()));
    return true;
}

// Space or Enter lists the chosen keyword's topics, as a double click does: the keyboard's
// way.
bool frmorb::lstKeywords_KeyDown(int keyCode, int shift) {
    // Returning false leaves the other keys to the list, among them the arrows that move through
    // the keywords.
    if ((keyCode != forms::vbKeySpace && keyCode != forms::vbKeyReturn) || shift != 0) return false;
    search.lstKeywords_DblClick();
    return true;
}

// Enter in the box lists the topics of the keyword the typing selected.
bool frmorb::txtKeyword_KeyDown(int keyCode, int shift) {
    // Unlike in the list, Space is not taken here, since in the box it is a character to type.
    if (keyCode != forms::vbKeyReturn || shift != 0) return false;
    search.lstKeywords_DblClick();
    return true;
}

// A part of the page scrolled into view, whole where it fits, its top where it does not.
void frmorb::BringIntoView(int top, int height) {
    // top and height are in twips from the top of the page, the same measure as the bar's value
    // times the step. Without a visible bar nothing is scrolled.
    if (!vsbVP.Visible()) return;
    const int step = page::kScrollStepTwips;
    const int shown = picVP.ScaleHeight();
    const int scrolled = vsbVP.Value() * step;
    int to = vsbVP.Value();
    if (top < scrolled)
        to = top / step;
    else if (top + height > scrolled + shown)
        to = std::min((top + height - shown + step - 1) / step, top / step);
    // A part already in view leaves the value alone. Say the step is 300 and 3000 are shown,
    // unscrolled. A part at 3500, 400 high, ends 900 too low: (900 + 299) / 300 gives 3 steps, and
    // it just fits. Were it 4000 high, its end would need 15 steps, but top / step is 11 and the
    // smaller wins, so its top stays in view. Rounding down there would otherwise cut the end or
    // hide the top.
    vsbVP.setValue(std::clamp(to, vsbVP.Min(), vsbVP.Max()));
}

// The bar does not keep the focus after a click; it goes to the page when that is visible.
void frmorb::vsbVP_GotFocus() {
    if (picPA.Visible()) picPA.SetFocus();
}

void frmorb::fileExit_Click() {
    // Closing the window instead of quitting directly sends the exit through Form_Unload, the same
    // way as closing it by its title bar.
    widget()->close();
}

// The order counts: places gets its reading folder before the command line is carried out, and the
// watch on the hand-over folder starts only after that, so no notice from it can interrupt the
// start.
void frmorb::Form_Load() {
    forms_.UnloadSplash();
    places.Form_Load(forms_.ReadingFolder());
    ORBinit(forms_.CommandLine());
    handOverWatch_.Watch(handOverDir, [this] {
        // A notice runs the scan at once instead of waiting for the next tick. The timer's state
        // serves as the switch for both: once Form_Unload has turned it off, late notices do
        // nothing.
        if (tmrFileScan.Enabled()) tmrFileScan_Timer();
    });
    runRequests(); // those that came while the command line was carried out
}

// Never cancels: the shutdown window takes over and ends the program.
void frmorb::Form_Unload(bool&) {
    // Timers off first, so no tick falls into the unloading; this silences the hand-over watch as
    // well, which asks tmrFileScan. places has its turn before the shutdown window, after which
    // the program ends.
    tmrFileScan.setEnabled(false);
    tmrTextScan.setEnabled(false);
    places.Form_Unload();
    forms_.ShowShutdown();
}

// ---- the window as the tree commands see it

void frmorb::SetStatusText(const std::string& text) {
    stbORB.setSimpleText(text);
}

std::int32_t frmorb::ScrollValue() const {
    return static_cast<std::int32_t>(vsbVP.Value());
}

void frmorb::SetScrollValue(std::int32_t value) {
    // Goes through the bar, so a changed value moves the page by way of vsbVP_Change. Unlike the
    // wheel and the keys, this does not limit the value first.
    vsbVP.setValue(value);
}

double frmorb::PageTop() const {
    return picPA.box().Top();
}

void frmorb::SetPageTop(double twips) {
    // The cast drops the fraction towards zero, so -1500.7 becomes -1500. The value has to fit an
    // int.
    setPageTop(static_cast<int>(twips));
}

void frmorb::SDNote(const std::string& title) {
    // Only the title is passed on. The note's text comes from gNoteText in the shared state, so
    // the caller has to set that before calling.
    Note().SDNote(title);
}

void frmorb::OpenAttachment(const std::string& iconKey, const std::string& nodeText) {
    page::OpenAttachedFile(g, iconKey, nodeText);
}

bool frmorb::PageVisible() const {
    return picPA.Visible();
}

void frmorb::FocusPage() {
    picPA.SetFocus();
}

bool frmorb::TabVisible() const {
    return tabORB.Visible();
}

void frmorb::ShowContents() {
    // The panels are switched here directly, not left to the tab's Click. The slider is not
    // touched: at 200 or less the next layout hides the panel again.
    tabORB.setSelectedItem(1);
    tvwAll.setVisible(true);
    fraSearch.setVisible(false);
}

void frmorb::PopupObjectTree(int x, int y) {
    forms::PopupMenu(mnuObjectTree, tvwAll, x, y);
}

// ---- the window as the search commands see it

std::string frmorb::KeywordText() const {
    return txtKeyword.Text();
}

std::string frmorb::SelectedKeyword() const {
    return lstKeywords.Text();
}

int frmorb::KeywordRow() const {
    return lstKeywords.ListIndex();
}

void frmorb::SetKeywordRow(int row) {
    lstKeywords.setListIndex(row);
}

void frmorb::ClearTitles() {
    lstTopicTitles.Clear();
}

// Takes the vector by value so the titles can be moved into the list items instead of copied.
// Nothing is cleared here; a caller that wants a fresh list calls ClearTitles first.
void frmorb::AddTitles(std::vector<TopicTitle> titles) {
    std::vector<forms::ListBox::NewItem> items;
    items.reserve(titles.size());
    for (TopicTitle& t : titles)
        items.push_back({std::move(t.Title), t.TopicRecNo});
    lstTopicTitles.AddItems(std::move(items));
}

int frmorb::TitleRow() const {
    return lstTopicTitles.ListIndex();
}

std::int32_t frmorb::TitleItemData(int row) const {
    // This is the TopicRecNo that AddTitles stored with the title, so it stays right however the
    // list sorts its rows.
    return lstTopicTitles.ItemData(row);
}

std::int32_t frmorb::SliderValue() const {
    return sldORB.Value();
}

void frmorb::SetSliderValue(std::int32_t value) {
    // A new value runs sldORB_Change, so a caller should expect a full layout and a call to SDText
    // from this one line.
    sldORB.setValue(value);
}

void frmorb::StartPageTimer() {
    tmrTextScan.setEnabled(true);
}

void frmorb::ShowSearchPanel() {
    // The tree goes before the frame comes, since both occupy the same place. As with
    // ShowContents, a slider at 200 or less lets the next layout hide the frame, so a caller that
    // finds the panel closed has to widen it too.
    tvwAll.setVisible(false);
    tabORB.setSelectedItem(2);
    fraSearch.setVisible(true);
    txtKeyword.SetFocus(); // typing goes where the search is, from the keyboard as well
}

} // namespace orb::window
