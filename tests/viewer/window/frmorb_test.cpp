// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's designed state and its layout pass.
#include <QMenuBar>
#include <QMouseEvent>

#include "platform/activex/windows.h"

#include <map>
#include <ostream>
#include <set>
#include <string>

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
             &frm.butShowTopics, &frm.butViewTopic, &frm.fraFindBar})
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
    EXPECT_EQ(frm.butPrint->ToolTipText(), "Prints the current Topic");
}

TEST_F(WindowTest, MenusCarryTheirCaptionsAndStartStates) {
    struct Item {
        const forms::MenuItem* item;
        const char* caption;
        bool enabled;
    };
    const Item items[] = {
        {&frm.mnuFileOpen, "&Open....", true},
        {&frm.mnusepa, "-", true},
        {&frm.mnuSaveAsRTF, "Save Topic as &RTF....", false},
        {&frm.mnuSaveAsText, "Save Topic as &text....", false},
        {&frm.sepb, "-", true},
        {&frm.mnuPrintTopic, "&Print Topic", false},
        {&frm.mnusepc, "-", true},
        {&frm.fileExit, "E&xit", true},
        {&frm.mnuOpenObject, "&Open object", false},
        {&frm.sepf, "-", true},
        {&frm.mnuFind, "&Search for keywords....", false},
        {&frm.mnuFindText, "&Find text in topics....", false},
        {&frm.mnuNextHit, "&Next hit on the page", false},
        {&frm.mnuPreviousHit, "&Previous hit on the page", false},
        {&frm.sepe, "-", true},
        {&frm.mnuCollapseClasses, "&Collapse Classes", false},
        {&frm.mnuExpandClasses, "&Expand Classes", false},
        {&frm.mnuBackward, "Back&ward in the tree", false},
        {&frm.mnuPrevious, "&Previous", false},
        {&frm.mnuForward, "Forward in the &tree", false},
        {&frm.mnuAboutORB, "&About the ORB", true},
        {&frm.sepd, "-", true},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.caption);
        EXPECT_EQ(i.item->Caption(), i.caption);
        EXPECT_EQ(i.item->Enabled(), i.enabled);
    }
    EXPECT_EQ(frm.www.Caption().rfind("&Visit ", 0), 0u);
    std::vector<std::string> menus;
    for (const QAction* m : frm.window()->menuBar()->actions())
        if (m->isVisible()) menus.push_back(m->text().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&View", "&Object tree", "&Go",
                                               "&Bookmarks", "&Help"}));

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

// A control's edges in its container's twips.
struct Rect {
    int left, top, right, bottom;
};
Rect edges(const forms::Control& c) {
    return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
}
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "[" << r.left << ".." << r.right << "] x [" << r.top << ".." << r.bottom << "]";
}
testing::AssertionResult Within(const char* what, const char* where, const Rect& r,
                                const Rect& area) {
    if (r.left >= area.left && r.top >= area.top && r.right <= area.right &&
        r.bottom <= area.bottom)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << what << " " << testing::PrintToString(r) << " is not within " << where << " "
           << testing::PrintToString(area);
}

// Whatever the window's size and the slider's position, a layout pass leaves the window in
// order: checked over sizes and positions in both orders, so that no placement can lean on
// the size or slider of the pass before.
class LayoutInvariants : public SetUITest {
  protected:
    static constexpr int kFarRight = -1; // the slider at the inner width
    struct Row {
        const char* name;
        int width, height; // outer size
        int slider;
    };

    // Resizes and lets the pass run as the page timer runs it after a resize, then moves the
    // slider, whose change lays out once more: each pass must leave the window in order.
    void layOut(const Row& r) {
        SCOPED_TRACE(r.name);
        frm.Move(frm.Left(), frm.Top(), r.width, r.height);
        settle();
        pass([&] { frm.SetUI(); });
        const int v = r.slider == kFarRight ? W() : r.slider;
        pass([&] {
            if (frm.sldORB.Value() != v)
                frm.sldORB.setValue(v);
            else
                frm.SetUI();
        });
        EXPECT_EQ(frm.sldORB.Value(), v);
    }
    template <class Pass> void pass(Pass run) {
        pageBefore = frm.picVP.Visible();
        barBefore = frm.vsbVP.Visible();
        run();
        expectInvariants();
    }

    void expectInvariants() {
        const int v = frm.sldORB.Value();
        const int S = frm.stbORB.Top();
        const Rect client{0, 0, W(), frm.ScaleHeight()};
        // Below the toolbar, above the status bar.
        const Rect content{0, frm.tbrORB.Height(), W(), S};

        EXPECT_EQ(edges(frm.stbORB).bottom, client.bottom);
        EXPECT_EQ(frm.stbORB.Width(), W());
        EXPECT_EQ(frm.sldORB.Width(), W()) << "the slider spans the window";
        EXPECT_EQ(frm.sldORB.Max(), W()) << "and cannot be moved past it";

        const Rect tab = edges(frm.tabORB), page = edges(frm.picVP), bar = edges(frm.vsbVP);
        const bool tabs = v > 200;
        EXPECT_EQ(frm.tabORB.Visible(), tabs);
        const bool contents = frm.tabORB.SelectedItem() == 1;
        EXPECT_EQ(frm.tvwAll.Visible(), tabs && contents);
        EXPECT_EQ(frm.fraSearch.Visible(), tabs && !contents);
        if (tabs) {
            // The page needs 1500 twips beside the side panel and its 500-twip margin.
            const bool room = W() - (v + 500) > 1500;
            EXPECT_EQ(frm.picVP.Visible(), room);
            EXPECT_EQ(frm.vsbVP.Visible(), room);
            EXPECT_PRED_FORMAT2(Within, tab, content);
            EXPECT_EQ(tab.right, v) << "the side panel ends at the slider";
            EXPECT_EQ(tab.bottom, S);
            if (frm.picVP.Visible()) {
                EXPECT_GE(page.left, tab.right);
                EXPECT_GT(frm.picVP.Width(), 1500);
                margins["tab strip to page"].insert(page.left - tab.right);
            }
            if (frm.vsbVP.Visible()) {
                EXPECT_GE(bar.left, tab.right);
            }
        } else {
            EXPECT_EQ(frm.picVP.Visible(), pageBefore) << "collapsing leaves the page as it was";
            if (frm.vsbVP.Visible()) {
                EXPECT_TRUE(barBefore) << "collapsing shows no scroll bar";
            }
        }

        // The panels of the tab strip: the tree covers its client area and keeps off the page,
        // the search frame is that area.
        const Rect tabClient{frm.tabORB.ClientLeft(), frm.tabORB.ClientTop(),
                             frm.tabORB.ClientLeft() + frm.tabORB.ClientWidth(),
                             frm.tabORB.ClientTop() + frm.tabORB.ClientHeight()};
        if (frm.tvwAll.Visible()) {
            const Rect tree = edges(frm.tvwAll);
            EXPECT_EQ(tree.left, tabClient.left);
            EXPECT_EQ(tree.top, tabClient.top);
            EXPECT_PRED_FORMAT2(Within, tabClient, tree);
            if (frm.picVP.Visible()) {
                EXPECT_LT(tree.right, page.left);
            }
        }
        const Rect frame = edges(frm.fraSearch);
        EXPECT_EQ(frame.left, tabClient.left);
        EXPECT_EQ(frame.top, tabClient.top);
        EXPECT_EQ(frame.right, tabClient.right);
        EXPECT_EQ(frame.bottom, tabClient.bottom);
        if (tabs) expectSearchPanelInside();

        if (frm.picVP.Visible()) {
            EXPECT_PRED_FORMAT2(Within, page, content);
            EXPECT_EQ(page.bottom, S) << "the page reaches down to the status bar";
            if (frm.vsbVP.Visible()) {
                EXPECT_LE(page.right, bar.left);
            }
            margins["page to scroll bar"].insert(bar.left - page.right);
        }
        if (frm.vsbVP.Visible()) {
            EXPECT_PRED_FORMAT2(Within, bar, content);
            EXPECT_EQ(bar.top, page.top);
            EXPECT_EQ(bar.bottom, page.bottom);
            // A large step scrolls by 250 twips a step, never past what the page shows.
            EXPECT_GE(frm.vsbVP.LargeChange(), 1);
            EXPECT_LE(250 * frm.vsbVP.LargeChange(), frm.picVP.Height());
        }
        margins["scroll bar to the right edge"].insert(W() - bar.right);

        // The hidden editor breaks lines where the page does.
        const Rect editor = edges(frm.txtEditor);
        EXPECT_EQ(editor.left, page.left);
        EXPECT_EQ(editor.top, page.top);
        EXPECT_EQ(editor.right, page.right);
        EXPECT_EQ(editor.bottom, page.bottom);
        EXPECT_GT(frm.txtEditor.RightMargin(), 0);
        margins["editor margin to its width"].insert(frm.txtEditor.Width() -
                                                     frm.txtEditor.RightMargin());
    }

    // The search panel's controls stay top to bottom in order, no taller than the frame and,
    // where the frame is wide enough to hold them, inside its width; where the pass has no
    // rule for them, they keep their designed places. A narrower frame refuses the lists'
    // widths, they keep the old ones, and the frame cuts them off.
    void expectSearchPanelInside() {
        constexpr int kRoomForTheLists = 1000;
        const Rect frame{0, 0, frm.fraSearch.Width(), frm.fraSearch.Height()}; // its inside
        const Rect keyword = edges(frm.txtKeyword), keywords = edges(frm.lstKeywords),
                   label = edges(frm.lblSelTopic), titles = edges(frm.lstTopicTitles);
        for (const Rect& c : {keyword, keywords, titles}) {
            EXPECT_GE(c.left, frame.left);
            if (frame.right >= kRoomForTheLists) {
                EXPECT_LE(c.right, frame.right);
            }
            EXPECT_GE(c.top, frame.top);
            EXPECT_LE(c.bottom - c.top, frame.bottom - frame.top);
        }
        EXPECT_GT(keyword.bottom, keyword.top);
        EXPECT_GT(keywords.bottom, keywords.top);
        // The titles end inside the frame, so their last rows can be reached; where the
        // frame leaves them no room at all, they take none.
        EXPECT_LE(titles.bottom, std::max(frame.bottom, titles.top));
        if (titles.top < frame.bottom) {
            EXPECT_GT(titles.bottom, titles.top);
        }
        EXPECT_LE(keyword.bottom, keywords.top);
        EXPECT_LT(keywords.bottom, label.top);
        EXPECT_LT(label.top, titles.top);
        // The lists share the frame by its height; the label and the titles follow the keywords.
        EXPECT_EQ(keywords.bottom - keywords.top, text::CLng(frame.bottom * 0.5));
        EXPECT_EQ(label.top, keywords.bottom + 180);
        if (titles.top + text::CLng(frame.bottom * 0.31) <= frame.bottom) {
            EXPECT_EQ(titles.top, label.top + 230);
        }
        EXPECT_EQ(keyword.left, 60);
        EXPECT_EQ(keyword.top, 300);
        EXPECT_EQ(keywords.left, 300);
        EXPECT_EQ(keywords.top, 720);
        EXPECT_EQ(label.left, 60);
        EXPECT_EQ(titles.left, 60);
    }

    bool pageBefore = false, barBefore = false;
    // Each of these distances is the same at every size.
    std::map<std::string, std::set<int>> margins;
};

TEST_F(LayoutInvariants, HoldAtEverySizeAndSliderPosition) {
    const Row rows[] = {
        {"designed size and slider", 8670, 6870, 2500},
        {"slider at the far right", 8670, 6870, kFarRight},
        {"slider at 0", 8670, 6870, 0},
        {"slider at 200", 8670, 6870, 200},
        {"slider at 201", 8670, 6870, 201},
        {"1000 x 750 pixels at 96 dpi", 15000, 11250, 2500},
        {"1000 x 750 pixels, slider at the far right", 15000, 11250, kFarRight},
        {"1000 x 750 pixels, slider past the old width", 15000, 11250, 9000},
        {"narrow: no room for the page", 3000, 6870, 2500},
        {"narrow, slider at 201", 3000, 6870, 201},
        {"narrow, slider at 0", 3000, 6870, 0},
        {"narrow and tall", 2400, 15000, 600},
        {"tall", 6000, 15000, 2500},
        {"wide and low", 15000, 3000, 5000},
        {"designed size again", 8670, 6870, 2500},
    };
    for (const Row& r : rows)
        layOut(r);
    frm.tabORB.setSelectedItem(2); // the search panel takes the tree's place
    for (auto r = std::rbegin(rows); r != std::rend(rows); ++r)
        layOut(*r);
    for (const auto& [what, seen] : margins)
        EXPECT_EQ(seen.size(), 1u)
            << what << " differs between sizes: " << testing::PrintToString(seen);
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

namespace {

TEST_F(WindowTest, ToolbarButtonsAreSoftButtonsRestoredFromTheirDesign) {
    for (orb::window::SoftButton* b :
         {frm.butOpen.get(), frm.butSave.get(), frm.butPrint.get(), frm.butSearch.get(),
          frm.butBackward.get(), frm.butPrevious.get(), frm.butForward.get()}) {
        SCOPED_TRACE(b->Name());
        ASSERT_TRUE(b->Created());
        EXPECT_EQ(static_cast<std::uint32_t>(b->property("BackColor")->toLong()), 0x8000000Fu);
        EXPECT_EQ(static_cast<std::uint32_t>(b->property("MaskColor")->toLong()), 0xFFFFFFu);
        EXPECT_EQ(b->property("UseMaskColor")->toBoolean(), activex::VARIANT_TRUE);
        EXPECT_EQ(b->property("PlaySounds")->toBoolean(), activex::VARIANT_FALSE);
        EXPECT_EQ(b->property("ToolTipText")->toString(), ""); // the window's tip is shown
        const activex::Picture p = b->property("Picture")->toPicture();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Type(), activex::vbPicTypeBitmap);
        EXPECT_FALSE(b->TabStop());
    }
    frm.butSave->setEnabled(false);
    EXPECT_FALSE(frm.butSave->Enabled());
    EXPECT_EQ(frm.butSave->property("Enabled")->toBoolean(), activex::VARIANT_FALSE);
    frm.SetMenuStatus(orb::state::True);
    EXPECT_TRUE(frm.butSave->Enabled());
}

TEST_F(WindowTest, APressAndReleaseOnAToolbarButtonRunsItsCommand) {
    frm.Show();
    QWidget* surface = frm.butSearch->object()->Window();
    ASSERT_GT(surface->width(), 10);
    const QPoint at(surface->width() / 2, surface->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, surface->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &e);
    }
    EXPECT_TRUE(frm.fraSearch.Visible());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 2);
    activex::ReleaseCapture();
}

} // namespace
