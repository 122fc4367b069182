// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/listbox.h"

#include "platform/text/qtext.h"

#include <algorithm>

namespace forms {
namespace {

// Sees a mouse press before the list acts on it.
class PressWatch : public QObject {
  public:
    PressWatch(std::function<void()> onPress, QObject* parent)
        : QObject(parent), onPress_(std::move(onPress)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) onPress_();
        return false;
    }

  private:
    std::function<void()> onPress_;
};

} // namespace

ListBox::ListBox(Control* parent) : Control(new Hooked<QListWidget>(), parent) {
    auto* l = static_cast<Hooked<QListWidget>*>(widget());
    hookEvents(l, false);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    // Long (padded) items are cut at the right edge, without an ellipsis; the list scrolls
    // only up and down.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideNone);
    // The selection, not the current row: keyboard focus makes the first item current
    // without selecting it, and that is no choice of the user's.
    QObject::connect(l, &QListWidget::itemSelectionChanged, [this, l] {
        if (fromCode_) return;
        const QList<QListWidgetItem*> selected = l->selectedItems();
        const int row = selected.isEmpty() ? -1 : l->row(selected.front());
        if (row == listIndex_) return;
        listIndex_ = row;
        if (Click) Click();
    });
    // A click on the item that is selected already is a click as well; one that selects
    // another item raised Click when the selection moved.
    l->viewport()->installEventFilter(new PressWatch([this] { rowAtPress_ = listIndex_; }, l));
    QObject::connect(l, &QListWidget::clicked, [this](const QModelIndex& index) {
        if (index.row() == rowAtPress_ && index.row() == listIndex_ && Click) Click();
    });
}

int ListBox::sortedPosition(const QString& text) const {
    // After the last equal item, so equal items keep their adding order.
    int lo = 0, hi = ListCount();
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (QString::compare(list()->item(mid)->text(), text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void ListBox::insertAt(int index, std::string item) {
    QString text = text::toQString(item);
    fromCode_ = true;
    list()->insertItem(index, text);
    fromCode_ = false;
    items_.insert(items_.begin() + index, Item{std::move(item), 0});
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
}

bool ListBox::setItemAccessibleText(int index, const QString& text) {
    if (index < 0 || index >= ListCount()) return false;
    list()->item(index)->setData(Qt::AccessibleTextRole, text);
    return true;
}

void ListBox::AddItem(std::string item) {
    int index = sorted_ ? sortedPosition(text::toQString(item)) : ListCount();
    insertAt(index, std::move(item));
}

void ListBox::AddItems(std::vector<NewItem> items) {
    if (items.empty()) return;
    const std::size_t before = items_.size();
    // Every row, old and new, with its text as the list compares it. Old rows keep their
    // order; new ones follow in the order given.
    struct Row {
        QString text;
        std::size_t from; // < before: an old row; else before + the new item's position
    };
    std::vector<Row> rows;
    rows.reserve(before + items.size());
    for (std::size_t i = 0; i < before; ++i)
        rows.push_back({list()->item(static_cast<int>(i))->text(), i});
    for (std::size_t k = 0; k < items.size(); ++k)
        rows.push_back({text::toQString(items[k].text), before + k});
    if (sorted_) {
        // Stable, and the old rows are sorted already and come first: equal rows end up in
        // the order they would have been inserted one by one, each after the equal ones.
        auto less = [](const Row& a, const Row& b) {
            return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
        };
        std::stable_sort(rows.begin() + static_cast<std::ptrdiff_t>(before), rows.end(), less);
        std::inplace_merge(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(before),
                           rows.end(), less);
    }
    std::vector<Item> merged;
    merged.reserve(rows.size());
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(rows.size()));
    int selected = -1, newest = -1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t from = rows[r].from;
        if (from < before) {
            merged.push_back(std::move(items_[from]));
            if (static_cast<int>(from) == listIndex_) selected = static_cast<int>(r);
        } else {
            NewItem& n = items[from - before];
            merged.push_back(Item{std::move(n.text), n.data});
            if (from == before + items.size() - 1) newest = static_cast<int>(r);
        }
        texts.push_back(std::move(rows[r].text));
    }
    items_ = std::move(merged);
    fromCode_ = true;
    list()->clear();
    list()->addItems(texts);
    if (selected >= 0) list()->setCurrentRow(selected);
    fromCode_ = false;
    listIndex_ = selected;
    newIndex_ = newest;
}

bool ListBox::AddItem(std::string item, int index) {
    if (index < 0 || index > ListCount()) return false;
    insertAt(sorted_ ? sortedPosition(text::toQString(item)) : index, std::move(item));
    return true;
}

bool ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    fromCode_ = true;
    delete list()->takeItem(index);
    fromCode_ = false;
    items_.erase(items_.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        list()->setCurrentRow(-1);
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    return true;
}

void ListBox::Clear() {
    fromCode_ = true;
    list()->clear();
    fromCode_ = false;
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
}

std::string ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return items_[static_cast<std::size_t>(index)].text;
}

std::int32_t ListBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) return 0;
    return items_[static_cast<std::size_t>(index)].data;
}

bool ListBox::setItemData(int index, std::int32_t data) {
    if (index < 0 || index >= ListCount()) return false;
    items_[static_cast<std::size_t>(index)].data = data;
    return true;
}

bool ListBox::setListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    if (index == listIndex_) return true;
    listIndex_ = index;
    fromCode_ = true;
    list()->setCurrentRow(index);
    if (index < 0)
        list()->clearSelection();
    else
        list()->scrollToItem(list()->item(index));
    fromCode_ = false;
    if (Click) Click();
    return true;
}

} // namespace forms
