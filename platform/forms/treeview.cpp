// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/treeview.h"

#include "platform/text/qtext.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTimer>

#include <utility>

namespace forms {
namespace {

// Marks a stretch in which the widget follows the collection, so its signals are not taken
// for the user's doing.
class Syncing {
  public:
    explicit Syncing(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Syncing() { flag_ = was_; }

  private:
    bool& flag_;
    bool was_;
};

} // namespace

// The widget, with the one thing of its own the tree view needs: a layout of the whole tree
// put off until it is next needed.
class TreeView::Widget : public Hooked<QTreeView> {
  public:
    using QAbstractItemView::scheduleDelayedItemsLayout;
};

// The collection as Qt's views read it: a model index carries the node's index, and every
// answer comes from the collection's packed rows.
class TreeView::Model : public QAbstractItemModel {
  public:
    Model(const NodeCollection& nodes, const QTreeView& view) : nodes_(nodes), view_(view) {}

    // The changes the collection tells of, passed on as Qt's views need them.
    void beginAdd(int parent, int row, int count) {
        beginInsertRows(indexAt(parent), row, row + count - 1);
    }
    void endAdd() { endInsertRows(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void changed(int index) {
        const QModelIndex at = indexAt(index);
        if (at.isValid()) emit dataChanged(at, at);
    }

    QModelIndex indexAt(int index) const {
        if (index < 1 || index > nodes_.Count()) return {};
        return createIndex(nodes_.RowAt(index), 0, quintptr(index));
    }
    static int nodeAt(const QModelIndex& i) { return i.isValid() ? int(i.internalId()) : 0; }

    void setImages(const ImageList* images) { images_ = images; }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        const int n = column == 0 ? nodes_.ChildAt(nodeAt(parent), row) : 0;
        return n ? createIndex(row, 0, quintptr(n)) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override {
        return indexAt(nodes_.ParentAt(nodeAt(child)));
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.column() > 0 ? 0 : nodes_.ChildCountAt(nodeAt(parent));
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    bool hasChildren(const QModelIndex& parent) const override { return rowCount(parent) > 0; }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        if (!i.isValid()) return {};
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Spares the view a look-up per row while it lays out a large tree.
        if (nodes_.ChildCountAt(nodeAt(i)) == 0) f |= Qt::ItemNeverHasChildren;
        return f;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        const int n = nodeAt(i);
        if (!n) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: // the whole title, wherever it is cut
            return text::toQString(nodes_.TextAt(n));
        case Qt::DecorationRole: {
            const std::string& image = nodes_.ImageAt(n);
            if (!images_ || image.empty()) return {};
            return images_->icon(image);
        }
        // The drop highlight marks the object shown; it must not look like the selection,
        // which a click (a right-click too) moves elsewhere: a soft tint of the highlight
        // and bold text.
        case Qt::BackgroundRole:
            if (n == nodes_.DropHighlightIndex()) {
                QColor tint = view_.palette().color(QPalette::Highlight);
                tint.setAlpha(70);
                return tint;
            }
            return {};
        case Qt::FontRole:
            if (n == nodes_.DropHighlightIndex()) {
                QFont bold = view_.font();
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
        }
    }

  private:
    const NodeCollection& nodes_;
    const QTreeView& view_;
    const ImageList* images_ = nullptr;
};

TreeView::TreeView(Control* parent) : Control(new Widget(), parent) {
    auto* t = static_cast<Widget*>(widget());
    hookEvents(t, false);
    model_ = std::make_unique<Model>(Nodes, *t);
    t->setModel(model_.get());
    t->setHeaderHidden(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setUniformRowHeights(true); // row heights need no measuring of every node
    t->setExpandsOnDoubleClick(true);
    // A title wider than the tree scrolls instead of being cut; the column follows the widest
    // title on the screen, so large trees stay quick.
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    t->header()->setResizeContentsPrecision(0);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setTextElideMode(Qt::ElideRight);
    QObject::connect(t, &QTreeView::clicked, [this](const QModelIndex& index) {
        if (NodeClick) NodeClick(nodeOf(index));
        if (Click) Click();
    });
    // The selection follows what the user selects, not the current row: a tree that gets the
    // focus with no current row makes its first node current without selecting anything.
    QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, [this, t] {
        if (syncing_) return;
        const QModelIndexList selected = t->selectionModel()->selectedIndexes();
        if (!selected.isEmpty()) Nodes.setSelectedItem(nodeOf(selected.front()));
    });
    QObject::connect(t, &QTreeView::expanded, [this](const QModelIndex& index) {
        if (Node* n = nodeOf(index); n && !syncing_) n->setExpanded(true);
    });
    QObject::connect(t, &QTreeView::collapsed, [this](const QModelIndex& index) {
        if (Node* n = nodeOf(index); n && !syncing_) n->setExpanded(false);
    });
}

TreeView::~TreeView() {
    // The widget reads the model until it goes; it must not outlive it with the model gone.
    tree()->setModel(nullptr);
}

QModelIndex TreeView::indexAt(int index) const {
    return model_->indexAt(index);
}

QModelIndex TreeView::indexOf(const Node* node) const {
    return node ? indexAt(node->Index()) : QModelIndex();
}

Node* TreeView::nodeOf(const QModelIndex& index) const {
    return Nodes.Item(Model::nodeAt(index));
}

void TreeView::nodesAboutToBeAdded(int parent, int row, int count) {
    addingTo_ = parent;
    model_->beginAdd(parent, row, count);
}

// A node expanded while it had no children had nothing to unfold in the widget.
void TreeView::nodesAdded() {
    Syncing s(syncing_);
    model_->endAdd();
    if (!Nodes.ExpandedAt(addingTo_)) return;
    if (Visible())
        tree()->expand(indexAt(addingTo_));
    else
        putOff(addingTo_);
}

void TreeView::nodesAboutToBeReset() {
    model_->beginReset();
}

void TreeView::nodesReset() {
    Syncing s(syncing_);
    model_->endReset();
    pendingExpanded_.clear(); // expandAll has them all
    scrollTarget_ = 0;
    expandAll();
    if (Node* selected = Nodes.SelectedItem()) selectionChanged(selected);
}

// Only nodes with children can be expanded, and only those are looked at.
void TreeView::expandAll() {
    for (int i : Nodes.Parents())
        if (i != 0 && Nodes.ExpandedAt(i)) tree()->expand(indexAt(i));
}

void TreeView::nodeChanged(int index) {
    model_->changed(index);
}

// A hidden tree takes its nodes' changes in a batch (ShowTopics unfolds a thousand classes
// that way, then folds them again): the widget follows only when it is needed, and only what
// has changed in the end, with many changes costing one layout instead of one each. A shown
// tree follows at once.
void TreeView::nodeExpanded(Node& n) {
    if (Visible()) {
        applyExpanded();
        Syncing s(syncing_);
        tree()->setExpanded(indexOf(&n), n.Expanded());
    } else {
        putOff(n.Index());
    }
    auto& ev = n.Expanded() ? Expand : Collapse;
    if (ev) ev(&n);
}

void TreeView::putOff(int index) {
    if (pendingExpanded_.empty()) QTimer::singleShot(0, tree(), [this] { applyExpanded(); });
    pendingExpanded_.push_back(index);
}

void TreeView::applyExpanded() {
    if (pendingExpanded_.empty()) return;
    Syncing s(syncing_);
    constexpr std::size_t kFew = 64;
    if (pendingExpanded_.size() > kFew) static_cast<Widget*>(tree())->scheduleDelayedItemsLayout();
    for (int i : pendingExpanded_) {
        const QModelIndex at = indexAt(i);
        if (tree()->isExpanded(at) != Nodes.ExpandedAt(i))
            tree()->setExpanded(at, Nodes.ExpandedAt(i));
    }
    pendingExpanded_.clear();
}

void TreeView::selectionChanged(Node* selected) {
    Syncing s(syncing_);
    if (selected) {
        tree()->setCurrentIndex(indexOf(selected));
    } else {
        tree()->setCurrentIndex(QModelIndex());
        tree()->clearSelection();
    }
}

void TreeView::dropHighlightChanged(Node* before, Node* now) {
    if (before) model_->changed(before->Index());
    if (now) model_->changed(now->Index());
}

// The widget scrolls to the node once the event loop has it back, with the folds put off
// until then: scrolling lays the tree out, which for a node followed while every class is
// unfolded (as ORBinit does before it folds them again) would lay out every object.
void TreeView::scrolledTo(Node& n) {
    const bool scheduled = scrollTarget_ != 0;
    scrollTarget_ = n.Index();
    if (scheduled) return;
    QTimer::singleShot(0, tree(), [this] {
        applyExpanded();
        const int target = std::exchange(scrollTarget_, 0);
        if (target) tree()->scrollTo(indexAt(target));
    });
}

void TreeView::setImageList(const ImageList* images) {
    model_->setImages(images);
    tree()->viewport()->update();
}

void TreeView::setVisible(bool visible) {
    // A hidden tree skips repainting while thousands of nodes arrive. Updates go off only
    // after hiding: a tree hidden without them leaves its last picture where it stood.
    if (visible) tree()->setUpdatesEnabled(true);
    Control::setVisible(visible);
    if (!visible) tree()->setUpdatesEnabled(false);
}

} // namespace forms
