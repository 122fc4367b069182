// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list box: items with item data, 0-based positions, ListIndex -1 for no selection.
// A sorted list inserts each item at its place in case-insensitive order; its item data
// travels with it. The widget reads the items through an item model, so a list of a million
// keywords costs its strings and nothing per row until a row is on the screen.
#include "platform/forms/control.h"

#include <QListView>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class ListBox : public Control {
  public:
    explicit ListBox(Control* parent);
    ~ListBox() override;

    bool Sorted() const { return sorted_; }
    // Set once, before items are added: the order is kept as items arrive.
    void setSorted(bool sorted) { sorted_ = sorted; }

    // One row; in a sorted list it shifts the rows after it, so many rows go through AddItems.
    void AddItem(std::string item);
    struct NewItem {
        std::string text;
        std::int32_t data = 0;
    };
    // Adds the items as AddItem followed by setItemData(NewIndex(), data) would, one after
    // the other: the same rows in the same order, a sorted list putting each after the rows
    // equal to it that were there or added before it; NewIndex is then the last one's row and
    // the selected row stays selected. In O(n log n) for n rows in all whatever their order,
    // and in O(added rows) in an unsorted list.
    void AddItems(std::vector<NewItem> items);
    // The same for rows whose item data is 0.
    void AddItems(std::vector<std::string> texts);
    // Inserts at a position (0..ListCount) in an unsorted list; false when out of range.
    bool AddItem(std::string item, int index);
    bool RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(texts_.size()); }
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

    // The widget's index of a row, for tests and delegates.
    QModelIndex indexAt(int row) const;

  private:
    class Model;
    QListView* list() const { return static_cast<QListView*>(widget()); }
    int sortedPosition(const std::string& text) const;
    void insertAt(int index, std::string item);
    void selectInWidget(int row); // from code: raises nothing

    std::unique_ptr<Model> model_;
    std::vector<std::string> texts_;
    std::vector<std::int32_t> data_; // by row, once any row has data other than 0
    std::vector<QString> spoken_;    // by row, once any row has a text of its own to be read
    bool sorted_ = false;
    int newIndex_ = -1;
    int listIndex_ = -1;
    int rowAtPress_ = -1; // the selection when the last mouse press began
    bool fromCode_ = false;
};

} // namespace forms
