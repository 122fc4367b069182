// SPDX-License-Identifier: GPL-3.0-or-later
// The tree commands on the tree's node collection alone, with a window that records what it
// is asked to show: no widgets and no application object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/nodes.h"
#include "tests/support/test_services.h"
#include "tests/viewer/hdb/hdb_fixture.h"
#include "tools/hdbpack/builder.h"
#include "viewer/hdb/topic.h"
#include "viewer/page/attach.h"
#include "viewer/window/navigation.h"

namespace {

using hdbpack::makeObject;
using Strings = std::vector<std::string>;
namespace kind = orb::hdb::kind;

// Satisfies the editor parameter of orb::hdb::GetTopic without a widget: the RTF handed over is
// dropped, so a test that wants a topic's text reads g.gTopicText instead.
struct NullEditor : orb::hdb::TopicEditor {
    void setTextRTF(const std::string&) override {}
};

// Alpha: topic, note, topic; Empty: nothing; Beta: topic, program, topic.
hdbpack::Database threeClasses() {
    // Many expectations below rest on this order. The root is node 1 and the classes follow, so
    // Alpha is node 2, Empty is 3 and Beta is 4; these are the values seen in mTreeParentIndex.
    // Within a class the objects count from 1, so "Six" is parent 4, sibling 3. Adding a class or
    // an object here shifts those numbers.
    hdbpack::Database db;
    db.classes = {"Alpha", "Empty", "Beta"};
    db.objects = {
        makeObject(kind::Topic, "Alpha", "One", 1, "{\\rtf1 one}"),
        makeObject(kind::Note, "Alpha", "  A note", 2, "note text"),
        makeObject(kind::Topic, "Alpha", "Three", 3, "{\\rtf1 three}"),
        makeObject(kind::Topic, "Beta", "Four", 4, "{\\rtf1 four}"),
        makeObject(kind::Program, "Beta", "Prog", 5, "#!/bin/sh\n"),
        makeObject(kind::Topic, "Beta", "Six", 6, "{\\rtf1 six}"),
    };
    return db;
}

// The window as the commands see it; it records what the reader would have seen.
class RecordingView : public orb::window::NavigationView {
  public:
    // Keeps references only, so the state and the editor must outlive the view.
    RecordingView(orb::state::ViewerState& g, orb::hdb::TopicEditor& editor)
        : g_(g), editor_(editor) {}

    // What the reader saw: "page N" (laid out with gJID N), "note TITLE", "file ICON TEXT".
    Strings shown;
    // These fields stand in for the window's controls. A test writes them to play the reader, for
    // instance scrolling before the next open, and reads them back to see what the commands
    // changed.
    std::string status;
    std::int32_t scroll = 0;
    double pageTop = 0;
    bool pageVisible = true, tabVisible = true;
    int focused = 0;
    Strings windowCalls;
    // Takes the attached-file branch over; empty: it is recorded.
    std::function<void(const std::string&, const std::string&)> attachment;

    void SetStatusText(const std::string& s) override { status = s; }
    std::int32_t ScrollValue() const override { return scroll; }
    void SetScrollValue(std::int32_t v) override { scroll = v; }
    double PageTop() const override { return pageTop; }
    void SetPageTop(double t) override { pageTop = t; }
    // Runs the real topic loader on the shared state, so opening a topic here does read the
    // database; only the layout is faked.
    void GetTopic() override { orb::hdb::GetTopic(g_, editor_); }
    // Records the JID current at the moment of layout, so a command that laid the page out before
    // setting gJID would show up as the wrong page number.
    void SDText() override { shown.push_back("page " + std::to_string(g_.gJID)); }
    void SDNote(const std::string& t) override { shown.push_back("note " + t); }
    void OpenAttachment(const std::string& icon, const std::string& text) override {
        if (attachment)
            attachment(icon, text);
        else
            shown.push_back("file " + icon + " " + text);
    }
    bool PageVisible() const override { return pageVisible; }
    void FocusPage() override { ++focused; }
    bool TabVisible() const override { return tabVisible; }
    // Both arguments go into the recorded string, which lets one comparison check the values and
    // the order of the calls together.
    void ShowTopics(std::int32_t start, std::int32_t flag) override {
        windowCalls.push_back("ShowTopics " + std::to_string(start) + " " + std::to_string(flag));
    }
    void ShowContents() override { windowCalls.push_back("contents"); }
    void PopupObjectTree(int x, int y) override {
        windowCalls.push_back("popup " + std::to_string(x) + " " + std::to_string(y));
    }

  private:
    orb::state::ViewerState& g_;
    orb::hdb::TopicEditor& editor_;
};

// Drives TreeCommands with a real node collection, a real database file and the recording view. A
// test loads a database, moves the selection or calls a handler, then compares what the view
// recorded with the counters, the history ring and the tree. The members are built in the order
// they are declared, and the later ones hold references to the earlier ones, so tvw, g and editor
// must stay above view, and view above nav.
class Navigation : public ::testing::Test {
  protected:
    forms::NodeCollection tvw;
    testsupport::ScratchDir dir{"hdbtest-"};
    orb::state::ViewerState g;
    NullEditor editor;
    RecordingView view{g, editor};
    orb::window::TreeCommands nav{tvw, g, view};
    orb::window::TreePosition& pos = nav.position;

    // Short names for the view's fields. They are references, so assigning to scroll or pageTop in
    // a test changes what the commands read through the view.
    Strings& shown = view.shown;
    std::string& status = view.status;
    std::int32_t& scroll = view.scroll;
    double& pageTop = view.pageTop;
    bool &pageVisible = view.pageVisible, &tabVisible = view.tabVisible;
    int& focused = view.focused;
    Strings& windowCalls = view.windowCalls;

    // Writes the database, loads it and fills the tree in the loader's order.
    void load(const hdbpack::Database& db) {
        // Calling load again in one test would write to this same path.
        const std::string file = dir.path() + "nav.hdb";
        // A failed ASSERT in a helper leaves only the helper; the test that called load goes on
        // and will most likely fail further down, so look at the first failure reported.
        ASSERT_TRUE(hdbpack::build(db).write(file));
        // The path must be set before loadDatabase runs: it ends up as the root's caption, which
        // the status text of an object directly under the root shows.
        g.gDBPath = file;
        ASSERT_TRUE(g.gDBFile.open(file));
        orb::hdb::DbModel model;
        ASSERT_TRUE(orb::hdb::loadDatabase(g, model));
        tvw.Clear();
        for (const auto& n : model.nodes) {
            // A node without a parent key becomes a top-level node, the others hang under a node
            // that must already be in the tree. Adding in the model's order also gives the class
            // nodes the index numbers the tests expect.
            if (n.ParentKey.empty())
                ASSERT_TRUE(tvw.Add(n.Key, n.Caption, n.Icon));
            else
                ASSERT_TRUE(tvw.Add(n.ParentKey, forms::tvwChild, n.Key, n.Caption, n.Icon));
        }
    }

    // Moves the selection only; nothing is opened and the stepping counters stay as they are.
    void select(const std::string& key) {
        forms::Node* n = tvw.Item(key);
        ASSERT_NE(n, nullptr) << key;
        tvw.setSelectedItem(n);
    }
    // Selects first because the handler takes no argument and works on the tree's current
    // selection.
    void doubleClick(const std::string& key) {
        select(key);
        nav.tvwAll_DblClick();
    }
    std::string selectedKey() const { return tvw.SelectedItem() ? tvw.SelectedItem()->Key() : ""; }
    // Presses Forward ('f') or Backward ('b') and returns what each press showed ("-": nothing).
    Strings press(const std::string& keys) {
        // One entry per press, so a string of keys can be compared with a whole walk. Since shown
        // is emptied before each press, it holds only the last press's output afterwards.
        Strings out;
        for (char k : keys) {
            shown.clear();
            if (k == 'f')
                nav.butForward_Click();
            else
                nav.butBackward_Click();
            // Takes the last thing shown if a press shows several. An attachment callback records
            // nothing by itself, so with one installed a file also gives "-".
            out.push_back(shown.empty() ? "-" : shown.back());
        }
        return out;
    }
};

TEST_F(Navigation, root_and_class_nodes_open_nothing_and_leave_the_history) {
    load(threeClasses());
    // The root, a class with objects and a class without: each becomes the current key, yet none
    // counts as an opened object, so the counters, the highlight and the ring stay untouched.
    for (const char* key : {"_cClasses", "_cAlpha", "_cEmpty"}) {
        SCOPED_TRACE(key);
        doubleClick(key);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(g.gHistoryTop, 0);
        EXPECT_EQ(g.gCurrentKey, key);
        EXPECT_EQ(pos.mTreeParentIndex, 0);
        EXPECT_EQ(tvw.DropHighlight(), nullptr);
    }
}

TEST_F(Navigation, opening_sets_path_position_kind_and_history) {
    load(threeClasses());
    struct Row {
        const char* key;
        const char* status;
        // The expected counters: the node index of the class and the place within it, counted from
        // 1. For "_t5" that is Beta, node 4, and its second object.
        std::int32_t parent, sibling;
        const char* shown;
    } rows[] = {
        {"_t3", "/Alpha/Three", 2, 3, "page 3"},
        {"_n2", "/Alpha/  A note", 2, 2, "note A note"}, // the title is trimmed
        {"_t6", "/Beta/Six", 4, 3, "page 6"},
        {"_t5", "/Beta/Prog", 4, 2, "file exe Prog"},
        {"_t1", "/Alpha/One", 2, 1, "page 1"},
    };
    std::int32_t slot = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // Plays a reader who scrolled before opening the next object. These values must land in
        // the slot being left, while the new slot starts at 0.
        scroll = 40, pageTop = -500;
        shown.clear();
        doubleClick(r.key);
        ASSERT_EQ(shown, Strings{r.shown});
        EXPECT_EQ(status, r.status);
        EXPECT_EQ(pos.mTreeParentIndex, r.parent);
        EXPECT_EQ(pos.mTreeSiblingPos, r.sibling);
        EXPECT_EQ(selectedKey(), r.key);
        EXPECT_EQ(tvw.DropHighlight(), tvw.Item(r.key));
        EXPECT_EQ(g.gOpenKey, r.key);
        // Reads the JID from the third character of the key, which works because every JID in the
        // table has a single digit.
        EXPECT_EQ(g.gJID, r.key[2] - '0');
        EXPECT_EQ(g.gHistoryTop, ++slot);
        EXPECT_EQ(g.gHistory[slot].JID, g.gJID);
        EXPECT_EQ(g.gHistory[slot].ScrollValue, 0);
        // On the first open there is no slot to leave, so the scroll of 40 is stored nowhere.
        if (slot > 1) {
            EXPECT_EQ(g.gHistory[slot - 1].ScrollValue, 40);
        }
        const bool topic = std::string(r.shown).rfind("page", 0) == 0;
        // Only a topic resets the page; a note or a file leaves the page shown before.
        EXPECT_EQ(scroll, topic ? 0 : 40);
        EXPECT_EQ(pageTop, topic ? 0 : -500);
    }
    // The last row opened topic 1, so its RTF is what the loader left in the state.
    EXPECT_EQ(g.gTopicText, "{\\rtf1 one}");
}

TEST_F(Navigation, no_selection_opens_the_last_opened_object_again) {
    load(threeClasses());
    doubleClick("_t3");
    tvw.setSelectedItem(nullptr);
    shown.clear();
    nav.tvwAll_DblClick();
    EXPECT_EQ(shown, Strings{"page 3"});
    // Opening the same object again is still an open: it takes a second slot.
    EXPECT_EQ(g.gHistoryTop, 2);
    EXPECT_EQ(status, "/Alpha/Three");

    // Its node gone with another database: its kind is unknown, nothing is opened.
    tvw.Clear();
    // The new tree holds only a root, so the key of the last opened object finds no node.
    tvw.Add("_cClasses", "other", "hdb");
    shown.clear();
    nav.tvwAll_DblClick();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(g.gHistoryTop, 2);
}

TEST_F(Navigation, a_node_without_parent_keeps_the_position_and_shows_its_own_text) {
    load(threeClasses());
    doubleClick("_t6");
    // Added without a parent, and JID 77 is not in the database, so the value expected in gJID can
    // only come from the key. The counters keep 4 and 3 from "_t6".
    tvw.Add("_t77", "Loose", "closedtbook");
    doubleClick("_t77");
    EXPECT_EQ(status, "/Loose");
    EXPECT_EQ(pos.mTreeParentIndex, 4);
    EXPECT_EQ(pos.mTreeSiblingPos, 3);
    EXPECT_EQ(g.gJID, 77);
}

TEST_F(Navigation, history_ring_wraps_after_100_and_previous_stops_at_slot_1) {
    load(threeClasses());
    const char* keys[] = {"_t1", "_t3", "_t4", "_t6"};
    for (int i = 0; i < 101; ++i) {
        // Set anew on every round because opening a topic resets it to 0. The value set for one
        // open is stored in the slot of the open before it.
        scroll = i;
        doubleClick(keys[i % 4]);
    }
    EXPECT_EQ(g.gHistoryTop, 1);
    EXPECT_EQ(g.gHistory[1].JID, 1); // open 101 is keys[0]
    // Slot n holds the open with i = n - 1: slot 2 has keys[1], "_t3", and slot 100 has keys[99 %
    // 4], which is keys[3], "_t6".
    EXPECT_EQ(g.gHistory[2].JID, 3);
    EXPECT_EQ(g.gHistory[100].JID, 6);
    EXPECT_EQ(g.gHistory[100].ScrollValue, 100); // left by open 101

    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        shown.clear();
        // Differs from the stored 0, so the check below proves that the scroll was restored and
        // not merely left alone.
        scroll = 99;
        nav.butPrevious_Click();
        // Slot 1 is the floor: a second press shows the same entry again and does not go round to
        // slot 100.
        EXPECT_EQ(g.gHistoryTop, 1);
        EXPECT_EQ(shown, Strings{"page 1"});
        EXPECT_EQ(scroll, 0); // slot 1 was never left
    }
}

TEST_F(Navigation, previous_returns_to_the_stored_scroll_and_records_nothing) {
    load(threeClasses());
    doubleClick("_t1");
    // Stored as a whole number, rounded to the nearest: -1234.6 becomes -1235 in slot 1.
    scroll = 37, pageTop = -1234.6;
    doubleClick("_n2"); // a note keeps the page
    scroll = 12;
    doubleClick("_t4");
    EXPECT_EQ(g.gHistory[1].ScrollValue, 37);
    EXPECT_EQ(g.gHistory[1].PageTop, -1235);
    EXPECT_EQ(g.gHistory[2].ScrollValue, 12);

    shown.clear();
    // This scroll must be lost. Going back stores nothing for the page being left, which is why
    // slot 3 still has 0 below.
    scroll = 5;
    nav.butPrevious_Click(); // slot 2: the note
    EXPECT_EQ(g.gHistoryTop, 2);
    nav.butPrevious_Click();
    EXPECT_EQ(g.gHistoryTop, 1);
    EXPECT_EQ(g.gJID, 1);
    EXPECT_EQ(shown.back(), "page 1");
    EXPECT_EQ(scroll, 37);
    EXPECT_EQ(focused, 2);
    EXPECT_EQ(g.gHistory[3].JID, 4); // still there, nothing recorded
    EXPECT_EQ(g.gHistory[3].ScrollValue, 0);
    EXPECT_EQ(status, "/Beta/Four"); // the status bar is left alone
    EXPECT_EQ(selectedKey(), "_t4"); // and so is the tree

    // Opening from here stores the scroll in slot 1 and overwrites slot 2.
    scroll = 8;
    doubleClick("_t6");
    EXPECT_EQ(g.gHistory[1].ScrollValue, 8);
    EXPECT_EQ(g.gHistoryTop, 2);
    EXPECT_EQ(g.gHistory[2].JID, 6);
}

TEST_F(Navigation, previous_before_anything_opened_only_moves_the_focus) {
    load(threeClasses());
    // With the page hidden the focus must not move, although the command itself runs.
    pageVisible = false;
    nav.butPrevious_Click();
    EXPECT_EQ(focused, 0);
    pageVisible = true;
    nav.butPrevious_Click();
    // The top ends at 1 after two presses, not at 2 or below 1; slot 1 is empty, so gJID becomes 0
    // and nothing is shown.
    EXPECT_EQ(g.gHistoryTop, 1);
    EXPECT_EQ(g.gJID, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(focused, 1);
}

TEST_F(Navigation, no_database_no_command) {
    load(threeClasses());
    doubleClick("_t1");
    // The tree stays filled and selectable, so it is the closed file alone that has to stop the
    // commands.
    g.gDBFile.close();
    shown.clear();
    const std::int32_t top = g.gHistoryTop;
    doubleClick("_t3");
    nav.butPrevious_Click();
    EXPECT_EQ(press("fb"), (Strings{"-", "-"}));
    nav.tvwAll_MouseDown(2, 0, 10, 20);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(g.gHistoryTop, top);
    // The page is visible here, so Previous would have moved the focus had it run.
    EXPECT_EQ(focused, 0);
    EXPECT_TRUE(windowCalls.empty());
}

TEST_F(Navigation, forward_walks_every_class_and_resets_at_the_end) {
    load(threeClasses());
    // The empty class costs one press that opens the selected object once more.
    EXPECT_EQ(press("ffffffff"), (Strings{"page 1", "note A note", "page 3", "page 3", "page 4",
                                          "file exe Prog", "page 6", "-"}));
    // Seven of the eight presses opened something. The repeat of page 3 on the way through the
    // empty class counts as one of them; the press past the end does not.
    EXPECT_EQ(g.gHistoryTop, 7);
    EXPECT_EQ(pos.mTreeParentIndex, 0);
    // A parent index of 0 means no position, and Forward then starts at the first object of the
    // first class.
    EXPECT_EQ(press("f"), Strings{"page 1"});
    EXPECT_EQ(pos.mTreeParentIndex, 2);
    EXPECT_EQ(pos.mTreeSiblingPos, 1);
}

TEST_F(Navigation, backward_walks_every_class_and_resets_at_the_start) {
    load(threeClasses());
    // Mirrors the forward walk: the repeat now falls on page 4, the object selected when the empty
    // class is entered from Beta.
    EXPECT_EQ(press("bbbbbbbb"), (Strings{"page 6", "file exe Prog", "page 4", "page 4", "page 3",
                                          "note A note", "page 1", "-"}));
    EXPECT_EQ(pos.mTreeParentIndex, 0);
    // From the reset position Backward starts at the last object of the last class.
    EXPECT_EQ(press("b"), Strings{"page 6"});
    EXPECT_EQ(pos.mTreeParentIndex, 4);
    EXPECT_EQ(pos.mTreeSiblingPos, 3);
}

TEST_F(Navigation, both_ends_reset_then_the_other_end_follows) {
    load(threeClasses());
    doubleClick("_t6");
    // The first press runs off the end and resets, the second starts over at page 1, and going
    // back from there runs off the start and resets again.
    EXPECT_EQ(press("ffb"), (Strings{"-", "page 1", "-"}));
    EXPECT_EQ(press("b"), Strings{"page 6"});
}

TEST_F(Navigation, double_click_in_the_middle_then_step_to_its_siblings) {
    load(threeClasses());
    doubleClick("_n2");
    EXPECT_EQ(press("f"), Strings{"page 3"});
    EXPECT_EQ(g.gStepping, orb::state::True);
    EXPECT_EQ(press("bb"), (Strings{"note A note", "page 1"}));
    // The menu's Open object keeps stepping on: the counters stay where the steps left them.
    select("_t6");
    // A double click on "_t6" would set the counters to 4 and 3. This command opens the same
    // object but leaves them at 2 and 1.
    nav.mnuOpenObject_Click();
    EXPECT_EQ(shown.back(), "page 6");
    EXPECT_EQ(pos.mTreeParentIndex, 2);
    EXPECT_EQ(pos.mTreeSiblingPos, 1);
}

TEST_F(Navigation, counters_that_no_longer_describe_the_selection) {
    load(threeClasses());
    struct Row {
        const char* name;
        // The counters forced on the commands before the press, c being the class node's index and
        // p the place in the class.
        std::int32_t c, p;
        const char* selected;
        char step;
        const char* shown;
        // The counters expected afterwards. When the selection has a neighbour in class c, that
        // neighbour is opened and p just moves by one: from 2, 2 with "_t1" selected, Forward
        // opens the note but leaves p at 3. Otherwise p picks the object: from 2, 1 with "_t6"
        // selected it becomes 2, the note. A p outside the class is brought to its nearest end, so
        // -5 gives 1 going forward and 10 gives 3 going back. At INT32_MAX the count stays put
        // instead of overflowing.
        std::int32_t c2, p2;
    } rows[] = {
        // In class c with a sibling to go to: the counters are trusted as they are.
        {"wrong_place_in_class_c", 2, 2, "_t1", 'f', "note A note", 2, 3},
        {"selection_in_another_class", 2, 1, "_t6", 'f', "note A note", 2, 2},
        {"selection_on_a_class_node", 4, 2, "_cAlpha", 'b', "page 4", 4, 1},
        {"last_child_selected_but_p_says_more", 2, 1, "_t3", 'f', "note A note", 2, 2},
        {"first_child_selected_but_p_says_more", 2, 3, "_t1", 'b', "note A note", 2, 2},
        {"negative_p", 2, -5, "_t3", 'f', "page 1", 2, 1},
        {"p_past_the_class_backward", 2, 10, "_t1", 'b', "page 3", 2, 3},
        {"p_past_the_class_forward", 4, 10, "_t1", 'f', "-", 0, 11},
        // From a larger database: past the classes is past the end.
        {"class_past_the_last_forward", 50, 7, "_t1", 'f', "-", 0, 8},
        {"class_past_the_last_backward", 50, 7, "_t1", 'b', "page 6", 4, 3},
        {"huge_counters", INT32_MAX, INT32_MAX, "_t1", 'f', "-", 0, INT32_MAX},
        {"lowest_counters", INT32_MIN, INT32_MIN, "_t1", 'b', "page 6", 4, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Counters and selection are both set again for every row, so no row depends on where the
        // one before it ended.
        pos = {r.c, r.p};
        select(r.selected);
        EXPECT_EQ(press(std::string(1, r.step)), Strings{r.shown});
        EXPECT_EQ(pos.mTreeParentIndex, r.c2);
        EXPECT_EQ(pos.mTreeSiblingPos, r.p2);
    }
}

// Stepping starts what it lands on, so a program from the database is only started after the
// reader's Yes in the attached-file branch.
TEST_F(Navigation, stepping_onto_a_program_asks_before_starting_it) {
    load(threeClasses());
    // The attached file is written below this directory, which the last check relies on.
    g.gTmpDir = dir.path();
    testsupport::ScopedTestServices fakes;
    const std::vector<services::ProgramStart>& started = fakes.programs->starts;
    // The first round refuses: the question is asked, nothing starts and no file name comes back,
    // yet the object still gets its slot in the history.
    fakes.messageBoxes->answer = services::vbNo;
    orb::page::AttachOutcome outcome;
    view.attachment = [&](const std::string& icon, const std::string& text) {
        outcome = orb::page::OpenAttachedFile(g, icon, text);
    };
    doubleClick("_t4");
    press("f");
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    const std::string& question = fakes.messageBoxes->calls[0].prompt;
    EXPECT_NE(question.find("Prog"), std::string::npos) << question;
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(outcome.file, "");
    EXPECT_EQ(g.gHistory[g.gHistoryTop].JID, 5);

    fakes.messageBoxes->answer = services::vbYes;
    // Steps back to page 4 and forward onto the program again, this time with Yes as the answer.
    press("bf");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, outcome.file);
    EXPECT_EQ(outcome.file.rfind(dir.path() + "orb", 0), 0u) << outcome.file;
}

TEST_F(Navigation, a_database_without_classes_steps_nowhere) {
    hdbpack::Database db;
    // The class named here is the root's, so the object becomes a child of the root and the tree
    // has no class node at all.
    db.objects = {makeObject(kind::Topic, "Classes", "Loose", 9, "{\\rtf1 loose}")};
    load(db);
    ASSERT_EQ(tvw.Count(), 2); // the object hangs under the root
    select("_t9");
    // Points at node 3 in a tree of two nodes, as counters kept from another database could.
    pos = {3, 2};
    EXPECT_EQ(press("fbfb"), (Strings{"-", "-", "-", "-"}));
    EXPECT_EQ(pos.mTreeParentIndex, 0);
    EXPECT_EQ(g.gHistoryTop, 0);
    doubleClick("_t9"); // still opens by hand
    EXPECT_EQ(shown, Strings{"page 9"});
    EXPECT_EQ(status, "/" + g.gDBPath + "/Loose");
}

TEST_F(Navigation, objects_under_the_root_are_not_stepped_onto) {
    hdbpack::Database db = threeClasses();
    db.objects.push_back(makeObject(kind::Topic, "Classes", "Loose", 9, "{\\rtf1 loose}"));
    load(db);
    doubleClick("_t6");
    // Forward from the last object of Beta ends the walk instead of reaching page 9, and Backward
    // from the reset comes in at page 6, again passing the loose object by.
    EXPECT_EQ(press("fb"), (Strings{"-", "page 6"}));
}

TEST_F(Navigation, fold_and_unfold_only_while_the_tabs_show) {
    load(threeClasses());
    nav.mnuCollapseClasses_Click();
    nav.mnuExpandClasses_Click();
    // Each command refills the topics from node 2, the first class, with 0 to fold and -1 to
    // unfold, and then brings the contents up.
    EXPECT_EQ(windowCalls, (Strings{"ShowTopics 2 0", "contents", "ShowTopics 2 -1", "contents"}));
    windowCalls.clear();
    tabVisible = false;
    nav.mnuCollapseClasses_Click();
    nav.mnuExpandClasses_Click();
    EXPECT_TRUE(windowCalls.empty());
}

TEST_F(Navigation, right_button_pops_up_the_object_tree_menu) {
    load(threeClasses());
    // Button 1 must leave no trace; only button 2 opens the menu, at the coordinates it was given.
    nav.tvwAll_MouseDown(1, 0, 5, 6);
    nav.tvwAll_MouseDown(2, 1, 300, 450);
    EXPECT_EQ(windowCalls, Strings{"popup 300 450"});
}

} // namespace
