// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/form.h"
#include "platform/forms/listbox.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <iterator>
#include <random>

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
    auto* w = static_cast<QListView*>(lst.widget());
    ASSERT_EQ(w->model()->rowCount(), 6);
    EXPECT_EQ(lst.indexAt(3).data().toString(), "BANANA");
}

// A list keeps no item data until a row has some; from then on each row's stays with it
// through adds and removals.
TEST_F(List, ItemDataStaysWithItsRowWhenOnlySomeRowsHaveAny) {
    lst.AddItems(std::vector<std::string>{"a", "b", "c"});
    EXPECT_TRUE(lst.setItemData(0, 0));
    EXPECT_EQ(contents(), "a=0 b=0 c=0 ");
    EXPECT_TRUE(lst.RemoveItem(1));
    lst.AddItem("x", 0);
    EXPECT_TRUE(lst.setItemData(2, 7));
    EXPECT_EQ(contents(), "x=0 a=0 c=7 ");
    lst.AddItems(std::vector<std::string>{"d", "e"});
    lst.AddItem("f", 1);
    EXPECT_TRUE(lst.RemoveItem(0));
    EXPECT_EQ(contents(), "f=0 a=0 c=7 d=0 e=0 ");
}

// Many rows at once end up as adding them one by one does: the same rows, item data and
// order (equal rows in the order they came, after the equal ones there already), the same
// NewIndex and the same selected row, sorted or not.
TEST_F(List, AddingManyAtOnceGivesWhatAddingThemOneByOneGives) {
    std::mt19937 rng(7);
    const char* words[] = {"apple", "Apple",  "APPLE",     "banana",    "Banana pie", "b",
                           "",      "cherry", "\xe9t\xe9", "\xc9T\xc9", "zebra",      " lead"};
    for (bool sorted : {true, false}) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(sorted ? "sorted" : "unsorted") + " round " +
                         std::to_string(round));
            forms::ListBox one{&form}, many{&form};
            one.setSorted(sorted);
            many.setSorted(sorted);
            std::uniform_int_distribution<std::size_t> word(0, std::size(words) - 1);
            for (int i = std::uniform_int_distribution<int>(0, 6)(rng); i > 0; --i) {
                const std::string w = words[word(rng)];
                for (forms::ListBox* l : {&one, &many}) {
                    l->AddItem(w);
                    l->setItemData(l->NewIndex(), -i);
                }
            }
            if (one.ListCount() > 0) {
                const int row = static_cast<int>(rng() % static_cast<unsigned>(one.ListCount()));
                one.setListIndex(row);
                many.setListIndex(row);
            }
            std::vector<forms::ListBox::NewItem> items;
            for (int i = std::uniform_int_distribution<int>(1, 40)(rng); i > 0; --i) {
                items.push_back({words[word(rng)], i});
                one.AddItem(items.back().text);
                one.setItemData(one.NewIndex(), i);
            }
            many.AddItems(items);
            ASSERT_EQ(many.ListCount(), one.ListCount());
            for (int i = 0; i < one.ListCount(); ++i) {
                EXPECT_EQ(many.List(i), one.List(i)) << i;
                EXPECT_EQ(many.ItemData(i), one.ItemData(i)) << i;
                EXPECT_EQ(many.indexAt(i).data().toString(), one.indexAt(i).data().toString());
            }
            EXPECT_EQ(many.NewIndex(), one.NewIndex());
            EXPECT_EQ(many.ListIndex(), one.ListIndex());
            EXPECT_EQ(many.Text(), one.Text());
        }
    }
}

// The order is the one Qt's case-insensitive comparison gives the rows as shown, for letters
// of code page 1252 beyond ASCII as well; texts added without item data take part the same.
TEST_F(List, SortedOrderIsQtsCaseInsensitiveOrderOfTheShownText) {
    lst.setSorted(true);
    const std::vector<std::string> words{"\x9a", "\x8a", "s", "\xdf", "ss",   "\xff", "\x9f", "y",
                                         "\xe9", "\xc9", "e", "f",    "\xe6", "\xc6", "a",    "Z"};
    lst.AddItems(words);
    ASSERT_EQ(lst.ListCount(), static_cast<int>(words.size()));
    for (int i = 1; i < lst.ListCount(); ++i) {
        const QString a = lst.indexAt(i - 1).data().toString(),
                      b = lst.indexAt(i).data().toString();
        EXPECT_LE(QString::compare(a, b, Qt::CaseInsensitive), 0) << i;
        EXPECT_EQ(lst.ItemData(i), 0);
    }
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

    auto* w = static_cast<QListView*>(lst.widget());
    auto send = [&](int row, QEvent::Type t, Qt::MouseButton b = Qt::LeftButton) {
        const QPointF at = w->visualRect(lst.indexAt(row)).center();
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
    ASSERT_TRUE(w->currentIndex().isValid());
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
