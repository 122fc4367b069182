// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/form.h"
#include "platform/forms/treeview.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

using forms::Node;
using forms::NodeError;

class Tree : public testing::Test {
  protected:
    AppGuard app;
    forms::Form form;
    forms::TreeView tvw{&form};

    // Root, two classes, objects under them: the shape the loader builds.
    void fill() {
        ASSERT_TRUE(tvw.Nodes.Add("_cClasses", "c:/db.hdb", "hdb"));
        ASSERT_TRUE(tvw.Nodes.Add("_cClasses", forms::tvwChild, "_cA", "A", "cfolder"));
        ASSERT_TRUE(tvw.Nodes.Add("_cClasses", forms::tvwChild, "_cB", "B", "cfolder"));
        ASSERT_TRUE(tvw.Nodes.Add("_cA", forms::tvwChild, "_t1", "one", "closedtbook"));
        ASSERT_TRUE(tvw.Nodes.Add("_cA", forms::tvwChild, "_n2", "two", "closednbook"));
        ASSERT_TRUE(tvw.Nodes.Add("_t1", forms::tvwLast, "_b3", "three", "bmp"));
    }
    QTreeView* widget() { return static_cast<QTreeView*>(tvw.widget()); }
    const QAbstractItemModel& shown() { return *widget()->model(); }
    // The widget's row `row` under `parent` (the top level when invalid).
    QModelIndex row(int r, const QModelIndex& parent = {}) { return shown().index(r, 0, parent); }
};

TEST_F(Tree, IndicesAreOneBasedInAddingOrderAndKeysFindNodes) {
    fill();
    EXPECT_EQ(tvw.Nodes.Count(), 6);
    const char* keys[] = {"_cClasses", "_cA", "_cB", "_t1", "_n2", "_b3"};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(keys[i - 1]);
        Node* n = tvw.Nodes.Item(i);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->Index(), i);
        EXPECT_EQ(n->Key(), keys[i - 1]);
        EXPECT_EQ(tvw.Nodes.Item(keys[i - 1]), n);
    }
    EXPECT_EQ(tvw.Nodes.Item(0), nullptr);
    EXPECT_EQ(tvw.Nodes.Item(7), nullptr);
    EXPECT_EQ(tvw.Nodes.Item("_ca"), nullptr); // keys are case-sensitive
    EXPECT_EQ(tvw.Nodes.Item("_b3")->Image(), "bmp");
    EXPECT_EQ(tvw.Nodes.Item("_n2")->Text(), "two");
}

TEST_F(Tree, ParentsChildrenAndSiblings) {
    fill();
    Node* root = tvw.Nodes.Item("_cClasses");
    Node* a = tvw.Nodes.Item("_cA");
    Node* b = tvw.Nodes.Item("_cB");
    Node* t1 = tvw.Nodes.Item("_t1");
    Node* n2 = tvw.Nodes.Item("_n2");
    Node* b3 = tvw.Nodes.Item("_b3");
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->Children(), 2);
    EXPECT_EQ(root->Child(), a);
    EXPECT_EQ(a->Next(), b);
    EXPECT_EQ(b->Previous(), a);
    EXPECT_EQ(b->Next(), nullptr);
    EXPECT_EQ(a->Previous(), nullptr);
    EXPECT_EQ(a->Children(), 3);
    EXPECT_EQ(b->Children(), 0);
    EXPECT_EQ(b->Child(), nullptr);
    EXPECT_EQ(t1->Next(), n2);
    EXPECT_EQ(n2->Next(), b3); // tvwLast relative to _t1 appends to _t1's siblings
    EXPECT_EQ(b3->Parent(), a);
    EXPECT_EQ(n2->FirstSibling(), t1);
    EXPECT_EQ(t1->LastSibling(), b3);
    EXPECT_EQ(b3->Root(), root);
    // The widget shows the same order.
    EXPECT_EQ(shown().rowCount({}), 1);
    const QModelIndex ai = row(0, row(0));
    ASSERT_EQ(shown().rowCount(ai), 3);
    EXPECT_EQ(row(2, ai).data().toString(), "three");
    EXPECT_EQ(row(2, ai).data(Qt::ToolTipRole).toString(), "three");
}

TEST_F(Tree, FirstNextAndPreviousInsertInTheMiddle) {
    fill();
    ASSERT_TRUE(tvw.Nodes.Add("_n2", forms::tvwPrevious, "p", "p"));
    ASSERT_TRUE(tvw.Nodes.Add("_n2", forms::tvwNext, "x", "x"));
    ASSERT_TRUE(tvw.Nodes.Add("_n2", forms::tvwFirst, "f", "f"));
    std::string order, shown;
    for (Node* n = tvw.Nodes.Item("_cA")->Child(); n; n = n->Next())
        order += n->Text() + " ";
    const QModelIndex ai = row(0, row(0));
    for (int i = 0; i < this->shown().rowCount(ai); ++i)
        shown += row(i, ai).data().toString().toStdString() + " ";
    EXPECT_EQ(order, "f one p two x three ");
    EXPECT_EQ(shown, order);
    EXPECT_EQ(tvw.Nodes.Item("_cA")->Children(), 6);
    EXPECT_EQ(tvw.Nodes.Item("x")->Index(), 8);
}

TEST_F(Tree, DuplicateKeyAndMissingRelativeAreFailures) {
    fill();
    NodeError e = NodeError::None;
    EXPECT_EQ(tvw.Nodes.Add("_cClasses", forms::tvwChild, "_cA", "again", "", &e), nullptr);
    EXPECT_EQ(e, NodeError::DuplicateKey);
    EXPECT_EQ(tvw.Nodes.Add("_cNone", forms::tvwChild, "_t9", "orphan", "", &e), nullptr);
    EXPECT_EQ(e, NodeError::NoRelative);
    EXPECT_EQ(tvw.Nodes.Count(), 6);
    EXPECT_EQ(tvw.Nodes.Item("_cA")->Text(), "A");
    // Nodes without a key may repeat.
    EXPECT_TRUE(tvw.Nodes.Add("_cB", forms::tvwChild, "", "k1"));
    EXPECT_TRUE(tvw.Nodes.Add("_cB", forms::tvwChild, "", "k2", "", &e));
    EXPECT_EQ(e, NodeError::None);
}

TEST_F(Tree, ClearEmptiesKeysAndIndices) {
    fill();
    tvw.Nodes.Item("_t1")->setSelected(true);
    tvw.setDropHighlight(tvw.Nodes.Item("_t1"));
    tvw.Nodes.Clear();
    EXPECT_EQ(tvw.Nodes.Count(), 0);
    EXPECT_EQ(tvw.SelectedItem(), nullptr);
    EXPECT_EQ(tvw.DropHighlight(), nullptr);
    EXPECT_EQ(shown().rowCount({}), 0);
    fill(); // the same keys are free again
    EXPECT_EQ(tvw.Nodes.Item("_cA")->Index(), 2);
}

TEST_F(Tree, ExpandedSelectedAndEnsureVisible) {
    fill();
    Node* a = tvw.Nodes.Item("_cA");
    Node* b3 = tvw.Nodes.Item("_b3");
    std::vector<std::string> events;
    tvw.Expand = [&](Node* n) { events.push_back("+" + n->Key()); };
    tvw.Collapse = [&](Node* n) { events.push_back("-" + n->Key()); };
    EXPECT_FALSE(a->Expanded());
    b3->EnsureVisible();
    EXPECT_TRUE(a->Expanded());
    EXPECT_TRUE(tvw.Nodes.Item("_cClasses")->Expanded());
    a->setExpanded(false);
    a->setExpanded(false);
    EXPECT_EQ(events, (std::vector<std::string>{"+_cA", "+_cClasses", "-_cA"}));
    EXPECT_FALSE(widget()->isExpanded(row(0, row(0))));

    int clicks = 0;
    tvw.NodeClick = [&](Node*) { ++clicks; };
    b3->setSelected(true);
    EXPECT_TRUE(b3->Selected());
    EXPECT_EQ(tvw.SelectedItem(), b3);
    EXPECT_EQ(clicks, 0); // selecting from code is no click
    tvw.setDropHighlight(a);
    EXPECT_EQ(tvw.DropHighlight(), a);
    tvw.setDropHighlight(nullptr);
    EXPECT_EQ(tvw.DropHighlight(), nullptr);
}

// Rows added at once: the root and two classes one by one, then objects under both, with
// keys of three prefixes. Their numbers need not ascend.
forms::NodeRows objectRows(std::vector<std::tuple<int, const char*, int, const char*>> rows) {
    forms::NodeRows r;
    r.prefixes = {"_t", "_n", "_b"};
    r.images = {"closedtbook", "closednbook", "bmp"};
    for (const auto& [parent, prefix, number, text] : rows) {
        const auto p = static_cast<std::uint8_t>(
            std::find(r.prefixes.begin(), r.prefixes.end(), prefix) - r.prefixes.begin());
        r.rows.push_back({parent, number, static_cast<std::uint32_t>(std::strlen(text)), p, p});
        r.texts += text;
    }
    return r;
}

TEST_F(Tree, RowsAddedAtOnceAreWhatAddingThemOneByOneGives) {
    const std::vector<std::tuple<int, const char*, int, const char*>> rows{
        {2, "_t", 9, "nine"},
        {3, "_n", 2, "two"},
        {2, "_b", -4, "minus four"},
        {2, "_t", 1, "one"},
        {3, "_t", 100, ""}};
    forms::NodeCollection one;
    for (forms::NodeCollection* c : {&one, &tvw.Nodes}) {
        ASSERT_TRUE(c->Add("_cClasses", "db", "hdb"));
        ASSERT_TRUE(c->Add("_cClasses", forms::tvwChild, "_cA", "A", "cfolder"));
        ASSERT_TRUE(c->Add("_cClasses", forms::tvwChild, "_cB", "B", "cfolder"));
    }
    for (const auto& [parent, prefix, number, text] : rows) {
        const char* image = std::string(prefix) == "_t"   ? "closedtbook"
                            : std::string(prefix) == "_n" ? "closednbook"
                                                          : "bmp";
        ASSERT_TRUE(one.Add(one.Item(parent)->Key(), forms::tvwChild,
                            prefix + std::to_string(number), text, image));
    }
    ASSERT_TRUE(tvw.Nodes.AddRows(objectRows(rows)));

    ASSERT_EQ(tvw.Nodes.Count(), one.Count());
    auto key = [](const Node* n) { return n ? n->Key() : std::string("-"); };
    for (int i = 1; i <= one.Count(); ++i) {
        Node* want = one.Item(i);
        SCOPED_TRACE(want->Key());
        Node* got = tvw.Nodes.Item(want->Key());
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->Index(), i);
        EXPECT_EQ(got->Text(), want->Text());
        EXPECT_EQ(got->Image(), want->Image());
        EXPECT_EQ(key(got->Parent()), key(want->Parent()));
        EXPECT_EQ(key(got->Next()), key(want->Next()));
        EXPECT_EQ(key(got->Previous()), key(want->Previous()));
        EXPECT_EQ(tvw.Nodes.TextAt(i), want->Text());
    }
    // A key names a row only as the number is written in decimal.
    for (const char* key : {"_t09", "_t+9", "_b-04", "_t", "_x9", "9"})
        EXPECT_EQ(tvw.Nodes.Item(key), nullptr) << key;
    EXPECT_TRUE(tvw.Nodes.KeyStartsWith(8, "_t10"));
    EXPECT_FALSE(tvw.Nodes.KeyStartsWith(8, "_t2"));
    // The nodes whose keys start so, in index order, as ShowTopics walks them.
    std::vector<int> classes, tens;
    for (int i = tvw.Nodes.NextWithKeyPrefix("_c", 0); i;
         i = tvw.Nodes.NextWithKeyPrefix("_c", i + 1))
        classes.push_back(i);
    for (int i = tvw.Nodes.NextWithKeyPrefix("_t1", 0); i;
         i = tvw.Nodes.NextWithKeyPrefix("_t1", i + 1))
        tens.push_back(i);
    EXPECT_EQ(classes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tens, (std::vector<int>{7, 8}));
    // The widget shows them in the same order.
    const QModelIndex a = row(0, row(0));
    ASSERT_EQ(shown().rowCount(a), 3);
    EXPECT_EQ(row(1, a).data().toString(), "minus four");
}

TEST_F(Tree, RowsWithATakenKeyOrAMissingParentAddNothing) {
    fill(); // _t1, _n2 and _b3 taken by nodes of their own
    NodeError e = NodeError::None;
    struct Case {
        const char* name;
        std::vector<std::tuple<int, const char*, int, const char*>> rows;
        NodeError error;
    };
    const Case cases[] = {
        {"a key of its own", {{2, "_t", 7, "x"}, {2, "_n", 2, "clash"}}, NodeError::DuplicateKey},
        {"twice among the rows", {{2, "_t", 7, "x"}, {3, "_t", 7, "y"}}, NodeError::DuplicateKey},
        {"no such parent", {{2, "_t", 7, "x"}, {99, "_t", 8, "y"}}, NodeError::NoRelative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(tvw.Nodes.AddRows(objectRows(c.rows), &e));
        EXPECT_EQ(e, c.error);
        EXPECT_EQ(tvw.Nodes.Count(), 6);
        EXPECT_EQ(tvw.Nodes.Item("_t7"), nullptr);
    }
    ASSERT_TRUE(tvw.Nodes.AddRows(objectRows({{3, "_t", 7, "seven"}})));
    EXPECT_FALSE(tvw.Nodes.AddRows(objectRows({{2, "_t", 7, "again"}}), &e));
    EXPECT_EQ(e, NodeError::DuplicateKey);
    EXPECT_EQ(tvw.Nodes.Add("_cA", forms::tvwChild, "_t7", "again", "", &e), nullptr);
    EXPECT_EQ(e, NodeError::DuplicateKey);
    EXPECT_EQ(tvw.Nodes.Item("_t7")->Text(), "seven");
}

// Adding rows at once resets the widget; what it showed of the collection comes back.
TEST_F(Tree, ExpandedNodesSelectionAndChangedTextsOutlastRowsAddedAtOnce) {
    fill();
    Node* a = tvw.Nodes.Item("_cA");
    tvw.Nodes.Item("_n2")->EnsureVisible();
    tvw.Nodes.Item("_n2")->setSelected(true);
    ASSERT_TRUE(tvw.Nodes.AddRows(objectRows({{2, "_t", 7, "seven"}, {3, "_t", 8, "eight"}})));
    EXPECT_TRUE(widget()->isExpanded(tvw.indexOf(a)));
    EXPECT_FALSE(widget()->isExpanded(tvw.indexOf(tvw.Nodes.Item("_cB"))));
    EXPECT_EQ(widget()->currentIndex(), tvw.indexOf(tvw.Nodes.Item("_n2")));
    Node* seven = tvw.Nodes.Item("_t7");
    seven->setText("SEVEN");
    EXPECT_EQ(tvw.indexOf(seven).data().toString(), "SEVEN");
    EXPECT_EQ(tvw.Nodes.Item(7), seven); // one node object for a row, however it is reached
}

// A tree made beforehand with no view, as the splash's read makes it, replaces what the tree
// view showed: its nodes answer for the view's collection, and the widget shows them.
TEST_F(Tree, AnAdoptedTreeReplacesTheShownOneWithItsNodes) {
    fill();
    Node* gone = tvw.Nodes.Item("_cB");
    forms::NodeCollection made;
    ASSERT_TRUE(made.Add("_cClasses", "other.hdb", "hdb"));
    ASSERT_TRUE(made.Add("_cClasses", forms::tvwChild, "_cX", "X", "cfolder"));
    ASSERT_TRUE(made.AddRows(objectRows({{2, "_t", 5, "five"}, {2, "_n", 6, "six"}})));
    made.Item("_cX")->setExpanded(true);
    made.Item("_t5")->setSelected(true);

    tvw.Nodes.Adopt(made);
    EXPECT_EQ(made.Count(), 0);
    EXPECT_EQ(made.Item("_cX"), nullptr);
    ASSERT_EQ(tvw.Nodes.Count(), 4);
    EXPECT_EQ(tvw.Nodes.Item("_cB"), nullptr);
    EXPECT_NE(tvw.Nodes.Item("_cClasses"), gone);
    Node* x = tvw.Nodes.Item("_cX");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Index(), 2);
    EXPECT_EQ(x->Child()->Key(), "_t5");
    EXPECT_EQ(x->Child()->Next()->Text(), "six");
    EXPECT_EQ(x->Parent(), tvw.Nodes.Item(1));
    EXPECT_EQ(tvw.SelectedItem(), tvw.Nodes.Item("_t5"));
    // Nodes made before the move belong to the view's collection now: a change shows.
    x->setText("Ex");
    EXPECT_EQ(tvw.indexOf(x).data().toString(), "Ex");
    EXPECT_TRUE(widget()->isExpanded(tvw.indexOf(x)));
    EXPECT_EQ(widget()->currentIndex(), tvw.indexOf(tvw.Nodes.Item("_t5")));
    ASSERT_EQ(shown().rowCount(tvw.indexOf(x)), 2);
    EXPECT_EQ(row(1, tvw.indexOf(x)).data().toString(), "six");
}

// Folded and unfolded while hidden, as ShowTopics does it, the widget takes what the nodes
// have in the end; the Expand and Collapse events come at once all the same.
TEST_F(Tree, AHiddenTreeShowsTheExpandedStateItsNodesEndWith) {
    fill();
    int events = 0;
    tvw.Expand = tvw.Collapse = [&](Node*) { ++events; };
    tvw.setVisible(false);
    for (const char* key : {"_cClasses", "_cA", "_cB"})
        tvw.Nodes.Item(key)->setExpanded(true);
    tvw.Nodes.Item("_cA")->setExpanded(false);
    tvw.setVisible(true);
    EXPECT_EQ(events, 4);
    QApplication::processEvents();
    EXPECT_TRUE(widget()->isExpanded(tvw.indexOf(tvw.Nodes.Item("_cClasses"))));
    EXPECT_FALSE(widget()->isExpanded(tvw.indexOf(tvw.Nodes.Item("_cA"))));
    // An empty class has nothing to unfold in the widget; it unfolds as its first child comes.
    EXPECT_FALSE(widget()->isExpanded(tvw.indexOf(tvw.Nodes.Item("_cB"))));
    ASSERT_TRUE(tvw.Nodes.Add("_cB", forms::tvwChild, "_t4", "four"));
    EXPECT_TRUE(widget()->isExpanded(tvw.indexOf(tvw.Nodes.Item("_cB"))));
    // Scrolled to a node, the widget unfolds to it and shows it.
    tvw.setVisible(false);
    tvw.Nodes.Item("_cA")->setExpanded(false);
    tvw.Nodes.Item("_cClasses")->setExpanded(false);
    tvw.setVisible(true);
    tvw.Nodes.Item("_n2")->EnsureVisible();
    QApplication::processEvents();
    EXPECT_TRUE(widget()->isExpanded(tvw.indexOf(tvw.Nodes.Item("_cClasses"))));
    EXPECT_TRUE(widget()->isExpanded(tvw.indexOf(tvw.Nodes.Item("_cA"))));
    EXPECT_TRUE(widget()->visualRect(tvw.indexOf(tvw.Nodes.Item("_n2"))).isValid());
}

// The loader's largest class; how fast it builds is measured in bench/tree_bench.cpp.
TEST_F(Tree, ThirtyTwoThousandNodesUnderOneClassKeepTheirOrder) {
    tvw.setVisible(false);
    ASSERT_TRUE(tvw.Nodes.Add("_cClasses", "db", "hdb"));
    ASSERT_TRUE(tvw.Nodes.Add("_cClasses", forms::tvwChild, "_cBig", "Big", "cfolder"));
    for (int j = 1; j <= 32000; ++j)
        ASSERT_TRUE(tvw.Nodes.Add("_cBig", forms::tvwChild, "_t" + std::to_string(j), "topic"));
    tvw.setVisible(true);
    int walked = 0;
    for (Node* n = tvw.Nodes.Item("_cBig")->Child(); n; n = n->Next())
        ++walked;
    EXPECT_EQ(walked, 32000);
    EXPECT_EQ(tvw.Nodes.Item("_t32000")->Index(), 32002);
}

// Focus alone makes a row current but selects nothing: the selection stays where code or the
// user put it.
TEST_F(Tree, FocusAloneSelectsNothingAUserClickDoes) {
    fill();
    form.Show();
    widget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(tvw.SelectedItem(), nullptr);
    widget()->setCurrentIndex(row(1, row(0))); // what a click or an arrow key does
    EXPECT_EQ(tvw.SelectedItem(), tvw.Nodes.Item("_cB"));
}

} // namespace
