// SPDX-License-Identifier: GPL-3.0-or-later
// The search panel on the real offscreen window: keystrokes into txtKeyword, mouse clicks on
// the two lists, the toolbar button, and the keyword request of the command line.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>

#include "tests/viewer/window/window_fixture.h"

namespace {

using hdbpack::makeObject;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;

std::string padded(std::string title) {
    title.resize(80, ' ');
    return title;
}

// Two topics carry banana, stored so that the list must put them in title order.
hdbpack::Database fruit() {
    hdbpack::Database db;
    db.classes = {"Fruit"};
    db.objects = {
        makeObject(kind::Topic, "Fruit", "Yellow banana", 2, "{\\rtf1 yellow text\\par}"),
        makeObject(kind::Topic, "Fruit", "Apple pie", 3, "{\\rtf1 apple text\\par}"),
        makeObject(kind::Topic, "Fruit", "Banana bread", 4, "{\\rtf1 bread text\\par}"),
    };
    db.keywords = {{"banana", 2}, {"apple", 3}, {"cherry", 5}, {"banana", 4}};
    return db;
}

class SearchPanel : public WindowTest {
  protected:
    // Writes the database and remembers where its topic records went.
    std::string writeWithLayout(const std::string& name, const hdbpack::Database& db) {
        const std::string file = dir.path() + name;
        EXPECT_TRUE(hdbpack::build(db, &layout).write(file));
        return lower(file);
    }
    // HDBTopic record of the n-th object of fruit().
    std::int32_t topicRec(std::size_t n) const {
        for (const auto& e : layout.entries)
            if (e.object == n) return e.topicRec;
        ADD_FAILURE() << "object " << n << " not indexed";
        return 0;
    }
    // The window shown with the database, the page at topic 3 and the search panel open.
    void openFruit() {
        path = writeWithLayout("Fruit.hdb", fruit());
        frm.ORBinit("-db" + path + " -jid3");
        frm.search.butSearch_Click();
        QApplication::processEvents();
    }

    // As the reader types: one key press per character; '\b' is Backspace.
    void type(const std::string& keys) {
        auto* edit = static_cast<QLineEdit*>(frm.txtKeyword.widget());
        for (char c : keys) {
            const bool back = c == '\b';
            QKeyEvent press(QEvent::KeyPress,
                            back ? int(Qt::Key_Backspace) : int(QChar(c).toUpper().unicode()),
                            Qt::NoModifier, back ? QString() : QString(QChar(c)));
            QApplication::sendEvent(edit, &press);
        }
    }
    // A left click (or double-click) with the mouse on a row of a list box.
    static void click(forms::ListBox& list, int row, bool twice = false) {
        auto* w = static_cast<QListView*>(list.widget());
        ASSERT_TRUE(list.indexAt(row).isValid());
        const QPointF at = w->visualRect(list.indexAt(row)).center();
        QWidget* vp = w->viewport();
        auto send = [&](QEvent::Type t, Qt::MouseButtons held) {
            QMouseEvent e(t, at, vp->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(vp, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (!twice) return;
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    std::vector<std::pair<std::string, std::int32_t>> titles() const {
        std::vector<std::pair<std::string, std::int32_t>> out;
        for (int i = 0; i < frm.lstTopicTitles.ListCount(); ++i)
            out.emplace_back(frm.lstTopicTitles.List(i), frm.lstTopicTitles.ItemData(i));
        return out;
    }

    hdbpack::Layout layout;
    std::string path;
};

TEST_F(SearchPanel, TypingMovesTheKeywordListAndAnEmptyBoxDoesNotSearch) {
    openFruit();
    ASSERT_EQ(frm.lstKeywords.ListCount(), 4); // apple, banana, banana, cherry
    type("b");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 1);
    EXPECT_EQ(frm.lstKeywords.Text(), "banana");
    // An empty text would match every keyword and select the first row; it is not searched.
    type("\b");
    EXPECT_EQ(frm.txtKeyword.Text(), "");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 1);
    type("  ");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 1);
    type("\b\bC");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 3);
    type("\ba");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 0);
}

TEST_F(SearchPanel, FewerThanThreeKeywordsOrNoDatabaseDoNotMoveTheSelection) {
    hdbpack::Database db = fruit();
    db.keywords = {{"apple", 3}, {"banana", 2}};
    frm.ORBinit("-db" + write("Two.hdb", db));
    frm.search.butSearch_Click();
    type("b");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), -1);

    frm.ORBinit("-db" + write("Three.hdb", fruit()));
    g.gDBFile.close();
    type("\bb");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), -1);
}

TEST_F(SearchPanel, DoubleClickOnAKeywordListsItsTopicsInTitleOrder) {
    openFruit();
    frm.lstTopicTitles.AddItem("left from before");
    click(frm.lstKeywords, 1, true);
    EXPECT_EQ(titles(), (std::vector<std::pair<std::string, std::int32_t>>{
                            {padded("Banana bread"), topicRec(2)},
                            {padded("Yellow banana"), topicRec(0)},
                        }));
    // A keyword without topics empties the list; a single click lists nothing.
    click(frm.lstKeywords, 3);
    EXPECT_EQ(frm.lstTopicTitles.ListCount(), 2);
    click(frm.lstKeywords, 3, true);
    EXPECT_EQ(frm.lstTopicTitles.ListCount(), 0);
}

// Not an opening: Previous's ring stays; the tree and the status bar follow the page shown.
TEST_F(SearchPanel, ClickOnATitleShowsItsTopicOnTheNextTickAndIsNotAnOpening) {
    openFruit();
    ASSERT_EQ(pageText(), "apple text");
    forms::Node* selected = frm.tvwAll.Nodes.Item("_t3");
    frm.tvwAll.setSelectedItem(selected);
    frm.stbORB.setSimpleText("/Fruit/Apple pie");
    const auto history = g.gHistory;
    const auto historyTop = g.gHistoryTop;

    type("ban");
    click(frm.lstKeywords, frm.lstKeywords.ListIndex(), true);
    click(frm.lstTopicTitles, 0); // Banana bread
    EXPECT_EQ(g.gJID, 4);
    EXPECT_TRUE(frm.tmrTextScan.Enabled());
    EXPECT_EQ(pageText(), "apple text"); // laid out by the page timer, not here
    frm.tmrTextScan_Timer();
    EXPECT_EQ(pageText(), "bread text");
    EXPECT_FALSE(frm.tmrTextScan.Enabled());

    EXPECT_EQ(g.gHistoryTop, historyTop);
    for (std::size_t i = 0; i < history.size(); ++i)
        EXPECT_EQ(g.gHistory[i].JID, history[i].JID) << "slot " << i;
    EXPECT_EQ(frm.tvwAll.SelectedItem(), frm.tvwAll.Nodes.Item("_t4"));
    EXPECT_EQ(frm.stbORB.SimpleText(), "/Fruit/Banana bread");

    // Back from another page with a click on the title that is still selected.
    frm.ORBinit("-jid3");
    ASSERT_EQ(pageText(), "apple text");
    click(frm.lstTopicTitles, 0);
    frm.tmrTextScan_Timer();
    EXPECT_EQ(pageText(), "bread text");
}

TEST_F(SearchPanel, ViewTopicWithTheSliderAtTheFarRightBringsThePageBack) {
    openFruit();
    frm.sldORB.setValue(frm.ScaleWidth());
    ASSERT_EQ(frm.sldORB.Value(), frm.ScaleWidth());
    ASSERT_FALSE(frm.picVP.Visible());
    type("b");
    frm.search.lstKeywords_DblClick();
    frm.lstTopicTitles.setListIndex(1); // Yellow banana; a change from code is a click too
    EXPECT_EQ(frm.sldORB.Value(), frm.ScaleWidth() / 2);
    EXPECT_TRUE(frm.picVP.Visible());
    // The page timer lays it out, here as when it runs by itself.
    for (int i = 0; i < 100 && pageText() != "yellow text"; ++i)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(pageText(), "yellow text");
}

TEST_F(SearchPanel, ViewTopicWithoutASelectedTitleShowsNothing) {
    openFruit();
    g.gTopicText = "something";
    frm.tmrTextScan.setEnabled(false);
    frm.butViewTopic.PerformClick();
    EXPECT_EQ(g.gJID, 3);
    EXPECT_EQ(g.gTopicText, "");
    EXPECT_FALSE(frm.tmrTextScan.Enabled());
}

struct ButtonCase {
    const char* name;
    bool withDatabase;
    int slider; // 0: as designed
    bool menu;  // "Search for keywords...." instead of the toolbar button
};

TEST_F(SearchPanel, SearchButtonAndMenuShowThePanelWhateverTheSidePanel) {
    const ButtonCase cases[] = {
        {"no database", false, 0, false},
        {"side panel collapsed", true, 100, false},
        {"menu, side panel collapsed", true, 100, true},
        {"menu, from the contents tab", true, 0, true},
    };
    const std::string db = write("Fruit.hdb", fruit());
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        orb::state::ViewerState state;
        orb::window::frmorb w{state, program};
        w.tmrFileScan.setEnabled(false);
        if (c.withDatabase) w.ORBinit("-db" + db);
        if (c.slider) w.sldORB.setValue(c.slider);
        ASSERT_EQ(w.tabORB.SelectedItem(), 1);
        ASSERT_FALSE(w.fraSearch.Visible());
        if (c.menu)
            w.mnuFind.Click();
        else
            w.butSearch->Click();
        EXPECT_TRUE(w.fraSearch.Visible());
        EXPECT_FALSE(w.tvwAll.Visible());
        EXPECT_EQ(w.tabORB.SelectedItem(), 2);
    }
}

TEST_F(SearchPanel, KeywordRequestOpensTheSearchTabWithTheKeywordSelected) {
    path = write("Fruit.hdb", fruit());
    frm.ORBinit("-db" + path + " -kBanana");
    EXPECT_TRUE(frm.Visible());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 2);
    EXPECT_TRUE(frm.fraSearch.Visible());
    EXPECT_EQ(frm.txtKeyword.Text(), "banana");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 1);

    // Asked again for the same file, which loads it again and empties the list: the box
    // holds the keyword already, so no change is raised, and the list is searched all the same.
    frm.ORBinit("-kbanana");
    EXPECT_EQ(frm.lstKeywords.ListCount(), 4);
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 1);
    frm.ORBinit("-kcherry");
    EXPECT_EQ(frm.lstKeywords.ListIndex(), 3);
}

} // namespace
