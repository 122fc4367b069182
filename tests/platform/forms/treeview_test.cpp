// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/form.h"
#include "platform/forms/treeview.h"
#include "qt_app.h"

#include <gtest/gtest.h>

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
    QTreeWidget* widget() { return static_cast<QTreeWidget*>(tvw.widget()); }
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
    EXPECT_EQ(widget()->topLevelItemCount(), 1);
    QTreeWidgetItem* ai = widget()->topLevelItem(0)->child(0);
    ASSERT_EQ(ai->childCount(), 3);
    EXPECT_EQ(ai->child(2)->text(0), "three");
}

TEST_F(Tree, FirstNextAndPreviousInsertInTheMiddle) {
    fill();
    ASSERT_TRUE(tvw.Nodes.Add("_n2", forms::tvwPrevious, "p", "p"));
    ASSERT_TRUE(tvw.Nodes.Add("_n2", forms::tvwNext, "x", "x"));
    ASSERT_TRUE(tvw.Nodes.Add("_n2", forms::tvwFirst, "f", "f"));
    std::string order, shown;
    for (Node* n = tvw.Nodes.Item("_cA")->Child(); n; n = n->Next())
        order += n->Text() + " ";
    QTreeWidgetItem* ai = widget()->topLevelItem(0)->child(0);
    for (int i = 0; i < ai->childCount(); ++i)
        shown += ai->child(i)->text(0).toStdString() + " ";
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
    EXPECT_EQ(widget()->topLevelItemCount(), 0);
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
    EXPECT_FALSE(widget()->topLevelItem(0)->child(0)->isExpanded());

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
    QTreeWidgetItem* b = widget()->topLevelItem(0)->child(1);
    widget()->setCurrentItem(b); // what a click or an arrow key does
    EXPECT_EQ(tvw.SelectedItem(), tvw.Nodes.Item("_cB"));
}

} // namespace
