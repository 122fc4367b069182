// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/listbox.h"

#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

#include <QAbstractListModel>

#include <algorithm>
#include <array>
#include <numeric>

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

// A sorted list's order: QString::compare(Qt::CaseInsensitive) of the rows as the list shows
// them, which folds the case of each character on its own. Every character of code page 1252
// is one UTF-16 unit, so the folded unit of each byte tells the same order without making
// any QString.
class FoldedOrder {
  public:
    FoldedOrder() {
        for (int b = 0; b < 256; ++b)
            folded_[static_cast<std::size_t>(b)] =
                QChar(static_cast<char16_t>(text::cp1252ToUnicode(static_cast<unsigned char>(b))))
                    .toCaseFolded()
                    .unicode();
    }
    int compare(std::string_view a, std::string_view b) const {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const int d = int(folded_[static_cast<unsigned char>(a[i])]) -
                          int(folded_[static_cast<unsigned char>(b[i])]);
            if (d != 0) return d;
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }

  private:
    std::array<char16_t, 256> folded_{};
};

const FoldedOrder& folded() {
    static const FoldedOrder order;
    return order;
}

} // namespace

// The rows as Qt's list view reads them.
class ListBox::Model : public QAbstractListModel {
  public:
    Model(const std::vector<std::string>& texts, const std::vector<QString>& spoken)
        : texts_(texts), spoken_(spoken) {}
    void beginAdd(int first, int count) { beginInsertRows({}, first, first + count - 1); }
    void endAdd() { endInsertRows(); }
    void beginRemove(int row) { beginRemoveRows({}, row, row); }
    void endRemove() { endRemoveRows(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(texts_.size());
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || i.row() >= rowCount({})) return {};
        const auto row = static_cast<std::size_t>(i.row());
        if (role == Qt::DisplayRole) return text::toQString(texts_[row]);
        if (role == Qt::AccessibleTextRole && row < spoken_.size() && !spoken_[row].isNull())
            return spoken_[row];
        return {};
    }
    void spokenChanged(int row) { emit dataChanged(index(row), index(row)); }

  private:
    const std::vector<std::string>& texts_;
    const std::vector<QString>& spoken_;
};

ListBox::ListBox(Control* parent) : Control(new Hooked<QListView>(), parent) {
    auto* l = static_cast<Hooked<QListView>*>(widget());
    hookEvents(l, false);
    model_ = std::make_unique<Model>(texts_, spoken_);
    l->setModel(model_.get());
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long (padded) items are cut at the right edge, without an ellipsis; the list scrolls
    // only up and down.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideNone);
    // The selection, not the current row: keyboard focus makes the first item current
    // without selecting it, and that is no choice of the user's.
    QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, [this, l] {
        if (fromCode_) return;
        const QModelIndexList selected = l->selectionModel()->selectedIndexes();
        const int row = selected.isEmpty() ? -1 : selected.front().row();
        if (row == listIndex_) return;
        listIndex_ = row;
        if (Click) Click();
    });
    // A click on the item that is selected already is a click as well; one that selects
    // another item raised Click when the selection moved.
    l->viewport()->installEventFilter(new PressWatch([this] { rowAtPress_ = listIndex_; }, l));
    QObject::connect(l, &QListView::clicked, [this](const QModelIndex& index) {
        if (index.row() == rowAtPress_ && index.row() == listIndex_ && Click) Click();
    });
}

ListBox::~ListBox() {
    // The widget reads the model until it goes; it must not outlive it with the model gone.
    list()->setModel(nullptr);
}

QModelIndex ListBox::indexAt(int row) const {
    return model_->index(row, 0);
}

int ListBox::sortedPosition(const std::string& text) const {
    // After the last equal item, so equal items keep their adding order.
    auto at = std::upper_bound(
        texts_.begin(), texts_.end(), text,
        [](const std::string& t, const std::string& row) { return folded().compare(t, row) < 0; });
    return static_cast<int>(at - texts_.begin());
}

void ListBox::selectInWidget(int row) {
    fromCode_ = true;
    list()->setCurrentIndex(indexAt(row));
    if (row < 0) list()->clearSelection();
    fromCode_ = false;
}

void ListBox::insertAt(int index, std::string item) {
    fromCode_ = true;
    model_->beginAdd(index, 1);
    texts_.insert(texts_.begin() + index, std::move(item));
    if (!data_.empty()) data_.insert(data_.begin() + index, 0);
    if (!spoken_.empty()) spoken_.insert(spoken_.begin() + index, QString());
    model_->endAdd();
    fromCode_ = false;
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
}

bool ListBox::setItemAccessibleText(int index, const QString& text) {
    if (index < 0 || index >= ListCount()) return false;
    spoken_.resize(texts_.size());
    spoken_[static_cast<std::size_t>(index)] = text;
    model_->spokenChanged(index);
    return true;
}

void ListBox::AddItem(std::string item) {
    int index = sorted_ ? sortedPosition(item) : ListCount();
    insertAt(index, std::move(item));
}

void ListBox::AddItems(std::vector<std::string> texts) {
    std::vector<NewItem> items;
    if (sorted_) {
        items.reserve(texts.size());
        for (std::string& t : texts)
            items.push_back({std::move(t), 0});
        AddItems(std::move(items));
        return;
    }
    if (texts.empty()) return;
    const int first = ListCount();
    fromCode_ = true;
    model_->beginAdd(first, static_cast<int>(texts.size()));
    if (texts_.empty())
        texts_ = std::move(texts);
    else
        texts_.insert(texts_.end(), std::make_move_iterator(texts.begin()),
                      std::make_move_iterator(texts.end()));
    if (!data_.empty()) data_.resize(texts_.size(), 0);
    if (!spoken_.empty()) spoken_.resize(texts_.size());
    model_->endAdd();
    fromCode_ = false;
    newIndex_ = ListCount() - 1;
}

void ListBox::AddItems(std::vector<NewItem> items) {
    if (items.empty()) return;
    const std::size_t before = texts_.size();
    if (!sorted_) {
        fromCode_ = true;
        model_->beginAdd(static_cast<int>(before), static_cast<int>(items.size()));
        data_.resize(before, 0);
        for (NewItem& n : items) {
            texts_.push_back(std::move(n.text));
            data_.push_back(n.data);
        }
        if (!spoken_.empty()) spoken_.resize(texts_.size());
        model_->endAdd();
        fromCode_ = false;
        newIndex_ = ListCount() - 1;
        return;
    }
    // Every row, old and new, by where it comes from: below `before` an old row, else
    // before + the new item's position. The old rows are sorted already and come first; a
    // stable sort of the new ones and a merge put equal rows in the order they would have
    // been inserted one by one, each after the equal ones.
    std::vector<std::size_t> order(before + items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto textOf = [&](std::size_t from) -> const std::string& {
        return from < before ? texts_[from] : items[from - before].text;
    };
    auto less = [&](std::size_t a, std::size_t b) {
        return folded().compare(textOf(a), textOf(b)) < 0;
    };
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(before), order.end(), less);
    std::inplace_merge(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(before),
                       order.end(), less);
    std::vector<std::string> texts;
    std::vector<std::int32_t> data;
    std::vector<QString> spoken(spoken_.empty() ? 0 : order.size());
    texts.reserve(order.size());
    data.reserve(order.size());
    int selected = -1, newest = -1;
    for (std::size_t r = 0; r < order.size(); ++r) {
        const std::size_t from = order[r];
        if (from < before) {
            texts.push_back(std::move(texts_[from]));
            data.push_back(data_.empty() ? 0 : data_[from]);
            if (!spoken_.empty()) spoken[r] = std::move(spoken_[from]);
            if (static_cast<int>(from) == listIndex_) selected = static_cast<int>(r);
        } else {
            NewItem& n = items[from - before];
            texts.push_back(std::move(n.text));
            data.push_back(n.data);
            if (from == before + items.size() - 1) newest = static_cast<int>(r);
        }
    }
    fromCode_ = true;
    model_->beginReset();
    texts_ = std::move(texts);
    data_ = std::move(data);
    spoken_ = std::move(spoken);
    model_->endReset();
    fromCode_ = false;
    if (selected >= 0) selectInWidget(selected);
    listIndex_ = selected;
    newIndex_ = newest;
}

bool ListBox::AddItem(std::string item, int index) {
    if (index < 0 || index > ListCount()) return false;
    insertAt(sorted_ ? sortedPosition(item) : index, std::move(item));
    return true;
}

bool ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return false;
    fromCode_ = true;
    model_->beginRemove(index);
    texts_.erase(texts_.begin() + index);
    if (!data_.empty()) data_.erase(data_.begin() + index);
    if (!spoken_.empty()) spoken_.erase(spoken_.begin() + index);
    model_->endRemove();
    fromCode_ = false;
    if (listIndex_ == index) {
        listIndex_ = -1;
        selectInWidget(-1);
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    return true;
}

void ListBox::Clear() {
    fromCode_ = true;
    model_->beginReset();
    texts_.clear();
    data_.clear();
    spoken_.clear();
    model_->endReset();
    fromCode_ = false;
    listIndex_ = -1;
    newIndex_ = -1;
}

std::string ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return texts_[static_cast<std::size_t>(index)];
}

std::int32_t ListBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount() || data_.empty()) return 0;
    return data_[static_cast<std::size_t>(index)];
}

bool ListBox::setItemData(int index, std::int32_t data) {
    if (index < 0 || index >= ListCount()) return false;
    // A list of a million keywords needs no data until a row has some.
    if (data_.empty()) {
        if (data == 0) return true;
        data_.resize(texts_.size(), 0);
    }
    data_[static_cast<std::size_t>(index)] = data;
    return true;
}

bool ListBox::setListIndex(int index) {
    if (index < -1 || index >= ListCount()) return false;
    if (index == listIndex_) return true;
    listIndex_ = index;
    selectInWidget(index);
    if (index >= 0) list()->scrollTo(indexAt(index));
    if (Click) Click();
    return true;
}

} // namespace forms
