#include "platform/forms/form.h"
#include "platform/forms/listbox.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

namespace {

class List : public testing::Test {
  protected:
    AppGuard app;
    forms::Form form;
    forms::ListBox lst{&form};

    std::string contents() const {
        std::string s;
        for (int i = 0; i < lst.ListCount(); ++i)
            s += lst.List(i) + "=" + std::to_string(lst.ItemData(i)) + " ";
        return s;
    }
};

TEST_F(List, UnsortedKeepsAddingOrder) {
    for (const char* s : {"pear", "Apple", "fig"}) {
        lst.AddItem(s);
        lst.setItemData(lst.NewIndex(), lst.NewIndex() + 10);
    }
    EXPECT_EQ(contents(), "pear=10 Apple=11 fig=12 ");
    EXPECT_EQ(lst.List(3), "");
    EXPECT_EQ(lst.List(-1), "");
    EXPECT_EQ(lst.ItemData(5), 0);
    EXPECT_FALSE(lst.setItemData(3, 1));
}

TEST_F(List, SortedInsertsCaseInsensitivelyAndItemDataFollows) {
    lst.setSorted(true);
    struct Add {
        const char* text;
        int data;
        int expectedIndex;
    };
    const Add adds[] = {{"cherry", 3, 0},  {"Banana", 2, 0}, {"apple", 1, 0},
                        {"BANANA", 22, 2}, {"zebra", 9, 4},  {"Apple pie", 11, 1}};
    for (const auto& a : adds) {
        SCOPED_TRACE(a.text);
        lst.AddItem(a.text);
        EXPECT_EQ(lst.NewIndex(), a.expectedIndex);
        lst.setItemData(lst.NewIndex(), a.data);
    }
    EXPECT_EQ(contents(), "apple=1 Apple pie=11 Banana=2 BANANA=22 cherry=3 zebra=9 ");
    auto* w = static_cast<QListWidget*>(lst.widget());
    ASSERT_EQ(w->count(), 6);
    EXPECT_EQ(w->item(3)->text(), "BANANA");
}

TEST_F(List, SelectionFollowsInsertsAndRemovals) {
    lst.setSorted(true);
    lst.AddItem("m");
    lst.setListIndex(0);
    lst.AddItem("a"); // lands before the selected item
    EXPECT_EQ(lst.ListIndex(), 1);
    EXPECT_EQ(lst.Text(), "m");
    lst.RemoveItem(0);
    EXPECT_EQ(lst.ListIndex(), 0);
    lst.RemoveItem(0);
    EXPECT_EQ(lst.ListIndex(), -1);
    EXPECT_FALSE(lst.RemoveItem(0));
    lst.AddItem("x");
    lst.Clear();
    EXPECT_EQ(lst.ListCount(), 0);
    EXPECT_EQ(lst.NewIndex(), -1);
}

// The events a list raises for mouse clicks on its rows, in order: C for Click, D for DblClick.
TEST_F(List, MouseClicksRaiseClickAlsoOnTheSelectedItem) {
    for (const char* s : {"one", "two", "three"})
        lst.AddItem(s);
    lst.Move(0, 0, 2000, 2000);
    form.Show();
    QApplication::processEvents();
    std::string events;
    lst.Click = [&] { events += "C" + std::to_string(lst.ListIndex()); };
    lst.DblClick = [&] { events += "D" + std::to_string(lst.ListIndex()); };

    auto* w = static_cast<QListWidget*>(lst.widget());
    auto send = [&](int row, QEvent::Type t, Qt::MouseButton b = Qt::LeftButton) {
        const QPointF at = w->visualItemRect(w->item(row)).center();
        const bool down = t != QEvent::MouseButtonRelease;
        QMouseEvent e(t, at, w->viewport()->mapToGlobal(at), b, down ? b : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w->viewport(), &e);
    };
    auto click = [&](int row, Qt::MouseButton b = Qt::LeftButton) {
        send(row, QEvent::MouseButtonPress, b);
        send(row, QEvent::MouseButtonRelease, b);
    };
    auto twice = [&](int row) {
        click(row);
        send(row, QEvent::MouseButtonDblClick);
        send(row, QEvent::MouseButtonRelease);
    };

    // Keyboard focus on a list without a selection makes an item current, not chosen.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &focus);
    ASSERT_NE(w->currentRow(), -1);
    EXPECT_EQ(lst.ListIndex(), -1);
    EXPECT_EQ(events, "");
    click(0);
    EXPECT_EQ(events, "C0");
    events.clear();

    click(1); // selects: one Click, not a second one on the release
    EXPECT_EQ(events, "C1");
    click(1); // the selected item again
    EXPECT_EQ(events, "C1C1");
    twice(2);
    EXPECT_EQ(events, "C1C1C2D2");
    twice(2);
    EXPECT_EQ(events, "C1C1C2D2C2D2");
    click(2, Qt::RightButton);
    EXPECT_EQ(events, "C1C1C2D2C2D2");
    lst.setListIndex(-1);
    events.clear();
    lst.setListIndex(0); // from code: a change raises Click, the same index does not
    lst.setListIndex(0);
    EXPECT_EQ(events, "C0");
}

} // namespace
