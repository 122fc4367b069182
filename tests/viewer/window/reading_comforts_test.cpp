// SPDX-License-Identifier: GPL-3.0-or-later
// The reading comforts on the real offscreen window: the tree, the status bar and Back follow
// every way a topic is shown; zoom lays the page out again; the find bar under the page;
// bookmarks, recent databases and the window's place kept from one start to the next; the
// start page; a database dropped on the window; Escape in the find window.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/rtf/rtf.h"
#include "tests/viewer/window/window_fixture.h"

namespace {

using hdbpack::makeObject;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;
namespace fs = std::filesystem;

// Topic 1 is long, with a link to 2 at its top; 3 and 4 are in Beta; "cat" is on topic 4
// twelve times over six lines.
hdbpack::Database guide() {
    std::string one = "start <jt=to two,2> then a long page\\par ";
    for (int i = 0; i < 80; ++i)
        one += "line " + std::to_string(i) + "\\par ";
    std::string cats;
    for (int i = 0; i < 6; ++i)
        cats += "a cat and a Cat on line " + std::to_string(i) + "\\par ";
    hdbpack::Database db;
    db.classes = {"Alpha", "Beta"};
    db.objects = {
        makeObject(kind::Topic, "Alpha", "One", 1, "{\\rtf1 " + one + "}"),
        makeObject(kind::Topic, "Alpha", "Two", 2, "{\\rtf1 second page\\par}"),
        makeObject(kind::Topic, "Beta", "Three", 3, "{\\rtf1 third page\\par}"),
        makeObject(kind::Topic, "Beta", "Four", 4, "{\\rtf1 " + cats + "}"),
    };
    db.keywords = {{"four", 4}, {"one", 1}, {"three", 3}, {"two", 2}};
    db.info = {"(c) The Guide Writers", "Second line", ""};
    return db;
}

class Comforts : public WindowTest {
  protected:
    Comforts() {
        path = write("Guide.hdb", guide());
        program.readingFolder = dir.path() + "data/orb";
    }
    void open(const std::string& jid = "1") { frm.ORBinit("-db" + path + " -jid" + jid); }
    std::string status() const { return frm.stbORB.SimpleText(); }
    std::string selectedKey() const {
        const forms::Node* n = frm.tvwAll.SelectedItem();
        return n ? n->Key() : "";
    }
    void doubleClick(const std::string& key) {
        frm.tvwAll.setSelectedItem(frm.tvwAll.Nodes.Item(key));
        frm.tree.tvwAll_DblClick();
    }
    // The captions of a menu's items, separators left out.
    static std::vector<std::string> items(const forms::Menu& m) {
        std::vector<std::string> out;
        for (const QAction* a : m.menu()->actions())
            if (!a->isSeparator()) out.push_back(a->text().toStdString());
        return out;
    }
    std::string path;
};

// However the page comes to show a topic, the tree selects it, the status bar shows its path and
// Back returns to the page before it, scrolled where it was left; Forward comes back again.
TEST_F(Comforts, TheTreeTheStatusBarAndBackFollowEverySource) {
    const struct {
        const char* name;
        std::function<void()> before, show;
        std::int32_t jid;
        const char* path;
    } rows[] = {
        {"the tree", nullptr, [this] { doubleClick("_t3"); }, 3, "/Beta/Three"},
        {"a link", nullptr,
         [this] {
             frm.links.lblJT_Click(1);
             QApplication::processEvents();
         },
         2, "/Alpha/Two"},
        {"Previous",
         [this] {
             doubleClick("_t4");
             doubleClick("_t1");
         },
         [this] { frm.tree.butPrevious_Click(); }, 4, "/Beta/Four"},
        {"Forward in the tree", [this] { doubleClick("_t1"); },
         [this] { frm.tree.butForward_Click(); }, 2, "/Alpha/Two"},
        {"the keyword search", nullptr,
         [this] {
             frm.txtKeyword.setText("thr");
             frm.search.lstKeywords_DblClick();
             frm.lstTopicTitles.setListIndex(0);
             frm.search.lstTopicTitles_Click();
             frm.tmrTextScan_Timer();
         },
         3, "/Beta/Three"},
        {"the find window", nullptr,
         [this] {
             orb::find::Hit hit;
             hit.JID = 4;
             frm.findText.ShowHit(hit, "cat");
         },
         4, "/Beta/Four"},
        {"a request", nullptr, [this] { frm.ORBinit("-jid3"); }, 3, "/Beta/Three"},
        {"a bookmark", nullptr, [this] { frm.go.ShowTopic(2, 0); }, 2, "/Alpha/Two"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        open();
        if (r.before) r.before();
        ASSERT_EQ(pageText().rfind("start", 0), 0u);
        frm.vsbVP.setValue(3);
        r.show();
        EXPECT_EQ(g.gCurrentKey, "_t" + std::to_string(r.jid));
        EXPECT_EQ(selectedKey(), "_t" + std::to_string(r.jid));
        EXPECT_EQ(status(), r.path);
        ASSERT_NE(frm.go.Shown(), nullptr);
        EXPECT_EQ(frm.go.Shown()->JID, r.jid);

        frm.mnuGoBack.PerformClick();
        EXPECT_EQ(pageText().rfind("start", 0), 0u);
        EXPECT_EQ(frm.vsbVP.Value(), 3); // where it was left
        EXPECT_EQ(selectedKey(), "_t1");
        EXPECT_EQ(status(), "/Alpha/One");
        frm.mnuGoForward.PerformClick();
        EXPECT_EQ(g.gCurrentKey, "_t" + std::to_string(r.jid));
        EXPECT_EQ(frm.vsbVP.Value(), 0);
    }
    // Go > History lists the pages, the one shown last first and checked.
    const std::vector<std::string> history = items(frm.mnuHistory);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history[0], "&1 Two");
    EXPECT_TRUE(frm.mnuHistory.menu()->actions()[0]->isChecked());
}

TEST_F(Comforts, TheMousesBackAndForwardButtonsGoBackAndForward) {
    open();
    doubleClick("_t2");
    auto button = [&](Qt::MouseButton b) {
        QWidget* on = frm.picPA.box().container();
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), on->mapToGlobal(QPointF(5, 5)), b, b,
                      Qt::NoModifier);
        QApplication::sendEvent(on, &e);
    };
    button(Qt::BackButton);
    EXPECT_EQ(g.gCurrentKey, "_t1");
    button(Qt::ForwardButton);
    EXPECT_EQ(g.gCurrentKey, "_t2");
}

// Zoom lays the page out again in larger fonts: the columns follow the larger "X", so the lines
// wrap anew, from 50 % to 300 %, and each database keeps its own.
TEST_F(Comforts, ZoomLaysThePageOutAgainAndEachDatabaseKeepsItsOwn) {
    open();
    const std::int32_t x = g.gCharWidth;
    const double labelSize = frm.lblJT(1)->FontSize();
    const int steps[] = {110, 125, 150, 175, 200};
    for (int step : steps) {
        frm.mnuZoomIn.PerformClick();
        EXPECT_EQ(frm.places.Zoom(), step);
    }
    EXPECT_DOUBLE_EQ(frm.picPA.Zoom(), 2.0);
    EXPECT_NEAR(g.gCharWidth, 2 * x, x / 10); // the font's own sizes, near enough
    EXPECT_DOUBLE_EQ(frm.lblJT(1)->FontSize(), 2 * labelSize);
    EXPECT_EQ(pageText().rfind("start", 0), 0u); // the same words, set out larger
    for (int i = 0; i < 5; ++i)
        frm.mnuZoomIn.PerformClick();
    EXPECT_EQ(frm.places.Zoom(), 300);
    EXPECT_FALSE(frm.mnuZoomIn.Enabled());
    frm.mnuZoomNormal.PerformClick();
    EXPECT_EQ(frm.places.Zoom(), 100);
    EXPECT_EQ(g.gCharWidth, x);
    // Ctrl with the wheel: away from the reader zooms in, towards zooms out.
    EXPECT_TRUE(frm.picVP_MouseWheel(-3, 2));
    EXPECT_EQ(frm.places.Zoom(), 110);
    EXPECT_TRUE(frm.picVP_MouseWheel(3, 2));
    EXPECT_TRUE(frm.picVP_MouseWheel(3, 2));
    EXPECT_EQ(frm.places.Zoom(), 90);
    for (int i = 0; i < 8; ++i)
        frm.mnuZoomOut.PerformClick();
    EXPECT_EQ(frm.places.Zoom(), 50);
    EXPECT_FALSE(frm.mnuZoomOut.Enabled());

    // Another database has its own zoom; this one's comes back with it.
    frm.mnuZoomNormal.PerformClick();
    frm.mnuZoomIn.PerformClick();
    ASSERT_EQ(frm.places.Zoom(), 110);
    const std::string other = write("Other.hdb", guide());
    frm.ORBinit("-db" + other + " -jid1");
    EXPECT_EQ(frm.places.Zoom(), 100);
    open();
    EXPECT_EQ(frm.places.Zoom(), 110);
}

// Wider fonts take more room: at 200 % a line holds about half the columns, so a long text
// needs more lines.
TEST_F(Comforts, AtTwiceTheSizeTheLinesWrapToTheWindowAgain) {
    hdbpack::Database db = guide();
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    db.objects[1] = makeObject(kind::Topic, "Alpha", "Two", 2, "{\\rtf1 " + words + "\\par}");
    frm.ORBinit("-db" + write("Words.hdb", db) + " -jid2");
    auto lines = [&] {
        std::set<double> ys;
        for (const auto& op : frm.picPA.Ops())
            if (op.Op == orb::page::PageOp::Kind::Text) ys.insert(op.Y);
        return ys.size();
    };
    const std::size_t normal = lines();
    for (int i = 0; i < 5; ++i)
        frm.mnuZoomIn.PerformClick();
    ASSERT_EQ(frm.places.Zoom(), 200);
    EXPECT_GE(lines(), 2 * normal - 1);
    EXPECT_EQ(frm.picPA.Reading().Text(), std::string(words.begin(), words.end() - 1));
}

TEST_F(Comforts, TheFindBarMarksEveryMatchAndStepsRoundThePage) {
    open("4");
    frm.Show();
    QApplication::setActiveWindow(frm.window());
    frm.mnuFindInPage.PerformClick();
    ASSERT_TRUE(frm.fraFindBar.Visible());
    EXPECT_EQ(QApplication::focusWidget(), frm.txtFindPage.widget());
    // Below the page, which gives it the room.
    EXPECT_EQ(frm.fraFindBar.Top(), frm.picVP.Top() + frm.picVP.Height());
    frm.txtFindPage.setText("CAT"); // letter case aside
    EXPECT_EQ(frm.findBar.Matches().size(), 12u);
    EXPECT_EQ(frm.lblFindCount.Caption(), "1 of 12");
    const struct {
        const char* name;
        std::function<void()> key;
        const char* count;
    } steps[] = {
        {"Enter", [this] { frm.findBar.txtFindPage_KeyDown(forms::vbKeyReturn, 0); }, "2 of 12"},
        {"F3", [this] { frm.mnuNextHit.PerformClick(); }, "3 of 12"},
        {"Shift+Enter", [this] { frm.findBar.txtFindPage_KeyDown(forms::vbKeyReturn, 1); },
         "2 of 12"},
        {"Shift+F3", [this] { frm.mnuPreviousHit.PerformClick(); }, "1 of 12"},
        {"Shift+F3 at the first: round to the last", [this] { frm.mnuPreviousHit.PerformClick(); },
         "12 of 12"},
        {"next at the last: round to the first", [this] { frm.butFindNext.PerformClick(); },
         "1 of 12"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.key();
        EXPECT_EQ(frm.lblFindCount.Caption(), s.count);
    }
    // The text changes: found again as it is typed.
    frm.txtFindPage.setText("cat on line 5");
    EXPECT_EQ(frm.lblFindCount.Caption(), "1 of 1");
    const orb::page::TextRange m = frm.findBar.Matches()[0];
    EXPECT_EQ(frm.picPA.Reading().Slice(m.first, m.second), "Cat on line 5");
    frm.txtFindPage.setText("dog");
    EXPECT_EQ(frm.lblFindCount.Caption(), "No matches");
    // Laid out again (a resize), the matches are where the page has them now.
    frm.txtFindPage.setText("cat");
    frm.SDText();
    EXPECT_EQ(frm.findBar.Matches().size(), 12u);

    EXPECT_TRUE(frm.findBar.txtFindPage_KeyDown(forms::vbKeyEscape, 0));
    EXPECT_FALSE(frm.fraFindBar.Visible());
    frm.mnuNextHit.PerformClick(); // F3 is the find window's again: it has no hits here
    EXPECT_TRUE(frm.findText.Hits().empty());
}

TEST_F(Comforts, BookmarksAndPlacesAreThereAtTheNextStart) {
    program.commandLine = "-db" + path + " -jid1";
    frm.Form_Load();
    ASSERT_EQ(g.gCurrentKey, "_t1");
    frm.vsbVP.setValue(4);
    fakes.inputBoxes->answers = {std::string("My first page")};
    frm.mnuAddBookmark.PerformClick();
    ASSERT_EQ(fakes.inputBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.inputBoxes->calls[0].proposed, "One"); // the topic's title proposed
    EXPECT_EQ(items(frm.mnuBookmarks).back(), "&1 My first page");
    EXPECT_TRUE(frm.mnuRenameBookmark.Enabled());
    doubleClick("_t2");
    fakes.inputBoxes->answers = {std::string("  ")}; // nothing but blanks: no bookmark
    frm.mnuAddBookmark.PerformClick();
    EXPECT_EQ(frm.places.Store().Bookmarks().size(), 1u);
    frm.sldORB.setValue(3000);
    frm.Move(900, 700, 9000, 7200);
    frm.places.Form_Unload(); // as the shutdown does

    orb::state::ViewerState g2;
    windowtest::RecordingProgramForms program2;
    program2.readingFolder = program.readingFolder;
    program2.commandLine = path; // a bare path: no topic named
    orb::window::frmorb again(g2, program2);
    again.tmrFileScan.setEnabled(false);
    again.Form_Load();
    EXPECT_TRUE(fakes.messageBoxes->calls.empty());
    EXPECT_EQ(again.sldORB.Value(), 3000);
    EXPECT_TRUE(again.start.Showing());
    std::string start;
    for (const auto& op : again.picPA.Ops())
        if (op.Op == orb::page::PageOp::Kind::Text) start += op.Text;
    EXPECT_NE(start.find("Continue reading: Two"), std::string::npos) << start;
    EXPECT_NE(start.find("My first page"), std::string::npos) << start;
    ASSERT_EQ(items(again.mnuBookmarks).back(), "&1 My first page");
    QAction* first = again.mnuBookmarks.menu()->actions().back();
    first->trigger();
    QApplication::processEvents();
    EXPECT_EQ(g2.gCurrentKey, "_t1");
    EXPECT_EQ(again.vsbVP.Value(), 4); // where it was set
    fakes.inputBoxes->answers = {std::string("Renamed")};
    again.mnuRenameBookmark.PerformClick();
    EXPECT_EQ(items(again.mnuBookmarks).back(), "&1 Renamed");
    again.mnuDeleteBookmark.PerformClick();
    EXPECT_TRUE(again.places.Store().Bookmarks().empty());
    EXPECT_FALSE(again.mnuDeleteBookmark.Enabled());
}

TEST_F(Comforts, RecentDatabasesListTheOthersAndGreyAMissingOne) {
    const std::string second = write("Second.hdb", guide());
    const std::string gone = write("Gone.hdb", guide());
    frm.places.Form_Load(program.readingFolder);
    frm.ORBinit("-db" + gone);
    frm.ORBinit("-db" + second);
    open();
    fs::remove(dir.path() + "Gone.hdb");
    frm.places.DatabaseLoaded(); // the menu is made anew as a database loads
    const std::vector<std::string> recent = items(frm.mnuRecent);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0], "&1 Second.hdb");
    EXPECT_EQ(recent[1], "&2 Gone.hdb (missing)");
    EXPECT_TRUE(frm.mnuRecent.menu()->actions()[0]->isEnabled());
    EXPECT_FALSE(frm.mnuRecent.menu()->actions()[1]->isEnabled());
    frm.mnuRecent.menu()->actions()[0]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(fs::canonical(g.gDBFile.path()), fs::canonical(dir.path() + "Second.hdb"));
    EXPECT_TRUE(frm.start.Showing()); // as File > Open shows it
}

TEST_F(Comforts, ADamagedFileIsSetAsideAndTheReaderTold) {
    fs::create_directories(program.readingFolder);
    std::ofstream(program.readingFolder + "/bookmarks.json") << "{ not what ORB writes";
    program.commandLine = "-db" + path;
    frm.Form_Load();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_NE(fakes.messageBoxes->calls[0].prompt.find("set aside"), std::string::npos);
    EXPECT_TRUE(fs::exists(program.readingFolder + "/bookmarks.json.damaged"));
    EXPECT_TRUE(frm.start.Showing()); // and ORB goes on
}

// The start page's links: a class unfolds in the tree, a topic shows, a database opens.
TEST_F(Comforts, TheStartPageLinksGoWhereTheySay) {
    frm.ORBinit("-db" + path);
    ASSERT_TRUE(frm.start.Showing());
    EXPECT_EQ(pageText().rfind("Guide(c) The Guide WritersSecond lineClassesAlpha Beta", 0), 0u)
        << pageText();
    EXPECT_EQ(g.gJID, 0);
    EXPECT_EQ(frm.go.Shown(), nullptr); // no topic to bookmark
    EXPECT_FALSE(frm.mnuAddBookmark.Enabled());
    // Beta, the second class link.
    frm.tvwAll.Nodes.Item("_cBeta")->setExpanded(false);
    frm.links.lblJT_Click(2);
    QApplication::processEvents();
    EXPECT_EQ(selectedKey(), "_cBeta");
    EXPECT_TRUE(frm.tvwAll.Nodes.Item("_cBeta")->Expanded());
    EXPECT_TRUE(frm.start.Showing());

    // Without any database: how to open one.
    orb::state::ViewerState g2;
    windowtest::RecordingProgramForms program2;
    orb::window::frmorb none(g2, program2);
    none.tmrFileScan.setEnabled(false);
    none.ORBinit("");
    ASSERT_TRUE(none.start.Showing());
    EXPECT_NE(none.picPA.Reading().Text().find("drop a .hdb file on this window"),
              std::string::npos);
}

TEST_F(Comforts, ADatabaseDroppedOnTheWindowOpens) {
    open();
    const std::string other = write("Dropped.hdb", guide());
    frm.FilesDropped({dir.path() + "notes.txt"}); // no database: nothing happens
    EXPECT_EQ(g.gDBPath, path);
    frm.FilesDropped({dir.path() + "notes.txt", dir.path() + "Dropped.hdb"});
    EXPECT_EQ(g.gDBPath, dir.path() + "Dropped.hdb");
    EXPECT_TRUE(frm.start.Showing());
}

TEST_F(Comforts, EscapeClosesTheFindWindow) {
    open();
    frm.mnuFindText.PerformClick();
    ASSERT_NE(frm.findText.Form(), nullptr);
    ASSERT_TRUE(frm.findText.Form()->Visible());
    QApplication::setActiveWindow(frm.findText.Form()->window());
    QTest::keyClick(frm.findText.Form()->txtFindText.widget(), Qt::Key_Escape);
    EXPECT_FALSE(frm.findText.Form()->Visible());
}

} // namespace
