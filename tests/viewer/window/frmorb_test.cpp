// The main window's designed state and its layout pass.
#include <QMenuBar>

#include "platform/forms/colour.h"
#include "platform/text/vbstring.h"

#include "tests/viewer/window/window_fixture.h"

namespace {

using windowtest::WindowTest;

struct Place {
    const char* name;
    const forms::Control* control;
    int left, top, width, height;
};

TEST_F(WindowTest, ControlsStartAtTheirDesignedPlacesAndState) {
    EXPECT_EQ(frm.Caption(), "orb");
    EXPECT_EQ(frm.Left(), 1470);
    EXPECT_EQ(frm.Top(), 630);
    EXPECT_EQ(frm.Width(), 8670);
    EXPECT_EQ(frm.Height(), 6870);
    EXPECT_FALSE(frm.Visible());
    const Place places[] = {
        {"butOpen", frm.butOpen.get(), 120, 60, 435, 435},
        {"butSave", frm.butSave.get(), 660, 60, 435, 435},
        {"butPrint", frm.butPrint.get(), 1200, 60, 435, 435},
        {"butSearch", frm.butSearch.get(), 2040, 60, 435, 435},
        {"butBackward", frm.butBackward.get(), 2880, 60, 435, 435},
        {"butPrevious", frm.butPrevious.get(), 3360, 60, 1035, 435},
        {"butForward", frm.butForward.get(), 4440, 60, 435, 435},
        {"sldORB", &frm.sldORB, 0, 480, 8115, 405},
        {"tabORB", &frm.tabORB, 0, 840, 3975, 735},
        {"tvwAll", &frm.tvwAll, 180, 1620, 1695, 2475},
        {"fraSearch", &frm.fraSearch, 2160, 780, 5535, 5235},
        {"lblTypeSearchW", &frm.lblTypeSearchW, 60, 60, 3615, 255},
        {"txtKeyword", &frm.txtKeyword, 60, 300, 3795, 285},
        {"lstKeywords", &frm.lstKeywords, 300, 720, 4995, 2010},
        {"lblSelTopic", &frm.lblSelTopic, 60, 3120, 3015, 255},
        {"lstTopicTitles", &frm.lstTopicTitles, 60, 3480, 5295, 1620},
        {"butShowTopics", &frm.butShowTopics, 4140, 240, 1275, 375},
        {"butViewTopic", &frm.butViewTopic, 4140, 3000, 1275, 375},
        {"picVP", &frm.picVP, 4080, 840, 3915, 3255},
        {"picPA", &frm.picPA.box(), 180, 240, 5055, 8000},
        {"vsbVP", &frm.vsbVP, 8100, 600, 255, 3255},
        {"txtEditor", &frm.txtEditor, 4980, 4440, 3975, 1215},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
        EXPECT_EQ(p.control->Width(), p.width);
        EXPECT_EQ(p.control->Height(), p.height);
    }
    EXPECT_EQ(frm.tbrORB.Height(), 585);
    EXPECT_EQ(frm.stbORB.Height(), 285);

    for (const forms::Control* hidden : std::initializer_list<const forms::Control*>{
             &frm.sldORB, &frm.fraSearch, &frm.picVP, &frm.vsbVP, &frm.txtEditor,
             &frm.butShowTopics, &frm.butViewTopic})
        EXPECT_FALSE(hidden->Visible());
    EXPECT_TRUE(frm.tvwAll.Visible());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 1);
    EXPECT_EQ(frm.tabORB.Tabs(1).Caption, "Contents");
    EXPECT_EQ(frm.tabORB.Tabs(2).Key, "search");
    EXPECT_EQ(frm.sldORB.Value(), 2500);
    EXPECT_EQ(frm.sldORB.Max(), 7000);
    EXPECT_EQ(frm.sldORB.LargeChange(), 750);
    EXPECT_EQ(frm.sldORB.ToolTipText(), "Slide me nice");
    EXPECT_EQ(frm.vsbVP.Max(), 100);
    EXPECT_EQ(frm.tmrFileScan.Interval(), 1200);
    EXPECT_EQ(frm.tmrTextScan.Interval(), 500);
    EXPECT_FALSE(frm.tmrTextScan.Enabled());
    EXPECT_EQ(frm.lblTypeSearchW.Caption(), "Search for:");
    EXPECT_EQ(frm.lblSelTopic.Caption(), "Double Click to select:");
    EXPECT_EQ(frm.txtKeyword.BackColor(), 0xFFFFFFu);
    EXPECT_TRUE(frm.lstTopicTitles.Sorted());
    EXPECT_FALSE(frm.lstKeywords.Sorted());
    EXPECT_EQ(frm.picPA.BackColor(), forms::kSystemWindow);
    EXPECT_EQ(frm.picPA.ForeColor(), forms::kSystemWindowText);
    EXPECT_EQ(frm.picPA.box().BorderStyle(), 0);
    EXPECT_EQ(frm.fraSearch.BorderStyle(), 0);
    EXPECT_EQ(frm.butPrevious->ToolTipText(),
              "Steps back using the order of previously showed objects.");
    EXPECT_EQ(frm.butForward->ToolTipText(),
              "Step one object forward using the order of the ObjectTree.");
    EXPECT_EQ(frm.butPrint->ToolTipText(), "Prints the current Topic (does not print pictures)");
}

TEST_F(WindowTest, MenusCarryTheirCaptionsAndStartStates) {
    struct Item {
        const forms::MenuItem* item;
        const char* caption;
        bool enabled;
    };
    const Item items[] = {
        {&frm.mnuFileOpen, "Open....", true},
        {&frm.mnusepa, "-", true},
        {&frm.mnuSaveAsRTF, "Save Topic as RTF....", false},
        {&frm.mnuSaveAsText, "Save Topic as text....", false},
        {&frm.sepb, "-", true},
        {&frm.mnuPrintTopic, "Print Topic", false},
        {&frm.mnusepc, "-", true},
        {&frm.fileExit, "Exit", true},
        {&frm.mnuOpenObject, "Open object", false},
        {&frm.sepf, "-", true},
        {&frm.mnuFind, "Search for keywords....", false},
        {&frm.sepe, "-", true},
        {&frm.mnuCollapseClasses, "Collapse Classes", false},
        {&frm.mnuExpandClasses, "Expand Classes", false},
        {&frm.mnuAboutORB, "About the ORB", true},
        {&frm.sepd, "-", true},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.caption);
        EXPECT_EQ(i.item->Caption(), i.caption);
        EXPECT_EQ(i.item->Enabled(), i.enabled);
    }
    EXPECT_EQ(frm.www.Caption().rfind("Visit ", 0), 0u);
    const auto menus = frm.window()->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Object tree");
    EXPECT_EQ(menus[2]->text(), "&Help");

    frm.SetMenuStatus(orb::state::True);
    for (const Item& i : items)
        EXPECT_TRUE(i.item->Enabled()) << i.caption;
    EXPECT_TRUE(frm.sldORB.Visible());
    EXPECT_TRUE(frm.picVP.Visible());
    EXPECT_TRUE(frm.butSave->Enabled());
}

TEST_F(WindowTest, ExitClosesTheWindowAndTheShutdownTakesOver) {
    frm.Show();
    frm.fileExit.PerformClick();
    EXPECT_FALSE(frm.widget()->isVisible());
    EXPECT_EQ(program.shutdowns, 1);
    EXPECT_EQ(fakes.ending->count, 0); // the shutdown window ends the program, later
}

// The pass is run on a shown window whose inner width is W.
class SetUITest : public WindowTest {
  protected:
    void SetUp() override {
        frm.Show();
        settle();
        frm.SetMenuStatus(orb::state::True);
        g.gResizePending = orb::state::False;
        frm.tmrTextScan.setEnabled(false);
    }
    // A top-level window hears of its new size from the event loop.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    int W() const { return frm.ScaleWidth(); }
};

TEST_F(SetUITest, SidePanelCollapsesAtSliderPositionTwoHundred) {
    struct Row {
        int v;
        bool panel;
    } rows[] = {{200, false}, {201, true}, {0, false}, {2500, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.v);
        frm.sldORB.setValue(r.v); // its change runs SetUI
        frm.SetUI();
        EXPECT_EQ(frm.tabORB.Visible(), r.panel);
        EXPECT_EQ(frm.tvwAll.Visible(), r.panel);
        EXPECT_FALSE(frm.fraSearch.Visible()); // tab 1 is selected
        EXPECT_EQ(frm.picVP.Left(), r.v + 120);
        EXPECT_EQ(frm.picVP.Top(), 830);
    }
}

TEST_F(SetUITest, PageNeedsMoreThanFifteenHundredTwips) {
    struct Row {
        int room; // W - (v + 500)
        bool shown;
    } rows[] = {{1500, false}, {1501, true}, {3000, true}, {1500, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.room);
        frm.sldORB.setValue(W() - 500 - r.room);
        frm.SetUI();
        EXPECT_EQ(frm.picVP.Visible(), r.shown);
        EXPECT_EQ(frm.vsbVP.Visible(), r.shown);
    }
}

TEST_F(SetUITest, SliderAtTheFarRightPutsThePageOutOfTheWindow) {
    frm.SetUI(); // the slider's maximum becomes the inner width
    frm.sldORB.setValue(W());
    frm.SetUI();
    // The negative widths are refused; the page is placed past the right edge and the scroll
    // bar, now left of the tab strip's edge, is hidden.
    EXPECT_GE(frm.picVP.Left(), W());
    EXPECT_FALSE(frm.vsbVP.Visible());
    EXPECT_EQ(frm.tabORB.Width(), W() - 60);
}

TEST_F(SetUITest, PlacesEverythingFromTheSliderAndTheStatusBar) {
    frm.sldORB.setValue(2500);
    frm.SetUI();
    const int S = frm.stbORB.Top();
    const int H = S - 830;
    EXPECT_EQ(frm.sldORB.Width(), W());
    EXPECT_EQ(frm.sldORB.Max(), W());
    EXPECT_EQ(frm.tabORB.Left(), 60);
    EXPECT_EQ(frm.tabORB.Width(), 2440);
    EXPECT_EQ(frm.tabORB.Height(), H);
    EXPECT_EQ(frm.picVP.Height(), H);
    EXPECT_EQ(frm.picVP.Width(), W() - 2500 - 495);
    EXPECT_EQ(frm.txtEditor.Left(), frm.picVP.Left());
    EXPECT_EQ(frm.txtEditor.Width(), frm.picVP.Width());
    EXPECT_EQ(frm.txtEditor.RightMargin(), frm.picVP.Width() - 250);
    EXPECT_EQ(frm.vsbVP.Left(), W() - 315);
    EXPECT_EQ(frm.vsbVP.LargeChange(), H / 300);
    EXPECT_EQ(frm.tvwAll.Left(), frm.tabORB.ClientLeft());
    EXPECT_EQ(frm.tvwAll.Top(), frm.tabORB.ClientTop());
    EXPECT_EQ(frm.tvwAll.Width(), frm.tabORB.ClientWidth() + 68);
    EXPECT_EQ(frm.tvwAll.Height(), frm.tabORB.ClientHeight() + 68);
    EXPECT_EQ(frm.fraSearch.Width(), frm.tabORB.ClientWidth());
    EXPECT_EQ(frm.fraSearch.Height(), frm.tabORB.ClientHeight());
    const int Fw = frm.fraSearch.Width(), Fh = frm.fraSearch.Height();
    EXPECT_EQ(frm.txtKeyword.Width(), Fw - 120);
    EXPECT_EQ(frm.lstKeywords.Width(), Fw - 360);
    EXPECT_EQ(frm.lstKeywords.Height(), text::CLng(Fh * 0.5));
    EXPECT_EQ(frm.lstTopicTitles.Height(), text::CLng(Fh * 0.31));
    EXPECT_EQ(frm.lblSelTopic.Top(), 720 + frm.lstKeywords.Height() + 180);
    EXPECT_EQ(frm.lstTopicTitles.Top(), frm.lblSelTopic.Top() + 230);
    EXPECT_EQ(frm.txtKeyword.Left(), 60); // designed positions inside the frame stay
}

TEST_F(SetUITest, OuterHeightOfFiveHundredNeitherMarksNorStops) {
    // Sizes that differ by less than a pixel raise no resize of their own: call the handler.
    struct Row {
        int height;
        bool marks; // Form_Resize sets gResizePending and starts the page timer
        bool stops; // SetUI stops before any size change
    } rows[] = {{500, false, false}, {499, false, true}, {501, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.height);
        ASSERT_TRUE(frm.setHeight(r.height));
        settle();
        ASSERT_EQ(frm.Height(), r.height);
        g.gResizePending = orb::state::False;
        frm.tmrTextScan.setEnabled(false);
        frm.Form_Resize();
        EXPECT_EQ(g.gResizePending != 0, r.marks);
        EXPECT_EQ(frm.tmrTextScan.Enabled(), r.marks);

        g.gResizePending = orb::state::True;
        frm.tmrTextScan.setEnabled(true);
        frm.sldORB.setWidth(1234);
        frm.SetUI();
        EXPECT_EQ(g.gResizePending != 0, r.stops);
        EXPECT_EQ(frm.tmrTextScan.Enabled(), r.stops);
        EXPECT_EQ(frm.sldORB.Width() == 1234, r.stops);
    }
}

TEST_F(SetUITest, ContentBelowThreeHundredKeepsThePreviousLargeStep) {
    frm.SetUI();
    const int step = frm.vsbVP.LargeChange();
    ASSERT_GT(step, 1);
    // Status bar top S = 830 + 200: H = 200 gives a large step of 0, which is refused.
    const int outer = frm.Height() - frm.ScaleHeight() + 830 + 200 + frm.stbORB.Height();
    ASSERT_TRUE(frm.setHeight(outer));
    settle();
    frm.SetUI();
    ASSERT_EQ(frm.stbORB.Top(), 1030);
    EXPECT_EQ(frm.picVP.Height(), 200);
    EXPECT_EQ(frm.vsbVP.LargeChange(), step);
}

TEST_F(SetUITest, SliderPastTheNewWidthChangesInsideThePassWhichGoesOnWithItsOwnPosition) {
    frm.sldORB.setValue(5000);
    frm.SetUI();
    frm.setWidth(4000); // inner width now below the slider's position
    settle();
    const int Wi = W();
    ASSERT_LT(Wi, 5000);
    frm.tmrFileScan.setEnabled(false);
    frm.SetUI();
    EXPECT_EQ(frm.sldORB.Value(), Wi);
    // The nested change laid the page out: the layout ends by starting the hand-over poll.
    EXPECT_TRUE(frm.tmrFileScan.Enabled());
    // The outer pass placed the viewport from the position it read before (5000).
    EXPECT_EQ(frm.picVP.Left(), 5000 + 120);
    EXPECT_EQ(frm.tabORB.Width(), Wi - 60);
    EXPECT_FALSE(frm.vsbVP.Visible());
}

TEST_F(SetUITest, ScrollBarMovesThePage250TwipsAStep) {
    for (int v : {3, 0, 17}) {
        frm.vsbVP.setValue(v);
        EXPECT_EQ(frm.picPA.box().Top(), -250 * v);
    }
}

TEST_F(SetUITest, TabsSwitchBetweenTreeAndSearchPanel) {
    frm.tabORB.setSelectedItem(2);
    EXPECT_FALSE(frm.tvwAll.Visible());
    EXPECT_TRUE(frm.fraSearch.Visible());
    frm.SetUI(); // the pass shows the selected panel only
    EXPECT_FALSE(frm.tvwAll.Visible());
    frm.tabORB.setSelectedItem(1);
    EXPECT_TRUE(frm.tvwAll.Visible());
    EXPECT_FALSE(frm.fraSearch.Visible());
}

} // namespace
