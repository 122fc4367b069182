// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list box: items with item data, 0-based positions, ListIndex -1 for no selection.
// A sorted list inserts each item at its place in case-insensitive order; its item data
// travels with it.
#include "platform/forms/control.h"

#include <QListWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

class ListBox : public Control {
  public:
    explicit ListBox(Control* parent);

    bool Sorted() const { return sorted_; }
    // Set once, before items are added: the order is kept as items arrive.
    void setSorted(bool sorted) { sorted_ = sorted; }

    void AddItem(std::string item);
    struct NewItem {
        std::string text;
        std::int32_t data = 0;
    };
    // Adds the items as AddItem followed by setItemData(NewIndex(), data) would, one after
    // the other: the same rows in the same order, a sorted list putting each after the rows
    // equal to it that were there or added before it; NewIndex is then the last one's row and
    // the selected row stays selected. In O(n log n) for n rows in all, where adding one at a
    // time costs a shift of the rows after each.
    void AddItems(std::vector<NewItem> items);
    // Inserts at a position (0..ListCount) in an unsorted list; false when out of range.
    bool AddItem(std::string item, int index);
    bool RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // "" outside the list, as reading past the end gave.
    std::string List(int index) const;
    int NewIndex() const { return newIndex_; }

    std::int32_t ItemData(int index) const; // 0 outside the list
    bool setItemData(int index, std::int32_t data);
    // What a screen reader reads of an item that shows more than its text says (rich text);
    // false outside the list.
    bool setItemAccessibleText(int index, const QString& text);

    int ListIndex() const { return listIndex_; }
    // -1 clears the selection; anything outside -1..ListCount-1 is refused (false).
    // A change, from code or by the user, raises Click.
    bool setListIndex(int index);
    // The selected item's text, "" without a selection.
    std::string Text() const { return List(listIndex_); }

  private:
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    QListWidget* list() const { return static_cast<QListWidget*>(widget()); }
    int sortedPosition(const QString& text) const;
    void insertAt(int index, std::string item);

    std::vector<Item> items_;
    bool sorted_ = false;
    int newIndex_ = -1;
    int listIndex_ = -1;
    int rowAtPress_ = -1; // the selection when the last mouse press began
    bool fromCode_ = false;
};

} // namespace forms
