// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/treeview.h"

#include "platform/text/qtext.h"

#include <QHeaderView>

namespace forms {
namespace {

class NodeItem : public QTreeWidgetItem {
  public:
    explicit NodeItem(Node* n) : node(n) {}
    Node* node;
};

Node* nodeOf(QTreeWidgetItem* item) {
    return item ? static_cast<NodeItem*>(item)->node : nullptr;
}

NodeItem* itemOf(const Node* n) {
    return n ? static_cast<NodeItem*>(n->viewItem()) : nullptr;
}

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

TreeView::TreeView(Control* parent) : Control(new Hooked<QTreeWidget>(), parent) {
    auto* t = static_cast<Hooked<QTreeWidget>*>(widget());
    hookEvents(t, false);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setUniformRowHeights(true); // row heights need no measuring of every node
    t->setExpandsOnDoubleClick(true);
    // A title wider than the tree scrolls instead of being cut; the column follows the widest
    // shown title (measured on the first rows only, so large trees stay quick).
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setTextElideMode(Qt::ElideRight);
    QObject::connect(t, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
        if (NodeClick) NodeClick(nodeOf(item));
        if (Click) Click();
    });
    // The selection follows what the user selects, not the current row: a tree that gets the
    // focus with no current row makes its first node current without selecting anything.
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, [this, t] {
        if (syncing_) return;
        const QList<QTreeWidgetItem*> selected = t->selectedItems();
        if (!selected.isEmpty()) Nodes.setSelectedItem(nodeOf(selected.front()));
    });
    QObject::connect(t, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
        if (Node* n = nodeOf(item); n && !syncing_) n->setExpanded(true);
    });
    QObject::connect(t, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
        if (Node* n = nodeOf(item); n && !syncing_) n->setExpanded(false);
    });
}

TreeView::~TreeView() {
    // Items belong to the widget; forget them before it goes.
    Nodes.Clear();
}

QIcon TreeView::iconOf(const Node& n) const {
    return images_ && !n.Image().empty() ? images_->icon(n.Image()) : QIcon();
}

void TreeView::nodeAdded(Node& n) {
    auto* item = new NodeItem(&n);
    n.setViewItem(item);
    item->setText(0, text::toQString(n.Text()));
    item->setToolTip(0, item->text(0)); // the whole title, wherever it is cut
    if (images_ && !n.Image().empty()) item->setIcon(0, iconOf(n));
    QTreeWidgetItem* parentItem = n.Parent() ? itemOf(n.Parent()) : tree()->invisibleRootItem();
    Syncing s(syncing_);
    if (!n.Next())
        parentItem->addChild(item); // the common case, no position search
    else
        parentItem->insertChild(parentItem->indexOfChild(itemOf(n.Next())), item);
}

void TreeView::nodesCleared() {
    if (!widget()) return;
    Syncing s(syncing_);
    tree()->clear();
}

void TreeView::nodeChanged(Node& n) {
    NodeItem* item = itemOf(&n);
    item->setText(0, text::toQString(n.Text()));
    item->setToolTip(0, item->text(0));
    item->setIcon(0, iconOf(n));
}

void TreeView::nodeExpanded(Node& n) {
    {
        Syncing s(syncing_);
        itemOf(&n)->setExpanded(n.Expanded());
    }
    auto& ev = n.Expanded() ? Expand : Collapse;
    if (ev) ev(&n);
}

void TreeView::selectionChanged(Node* selected) {
    Syncing s(syncing_);
    if (selected) {
        tree()->setCurrentItem(itemOf(selected));
    } else {
        tree()->setCurrentItem(nullptr);
        tree()->clearSelection();
    }
}

// The drop highlight marks the object shown; it must not look like the selection, which a
// click (a right-click too) moves elsewhere: a soft tint of the highlight and bold text.
void TreeView::dropHighlightChanged(Node* before, Node* now) {
    if (NodeItem* old = itemOf(before)) {
        old->setData(0, Qt::BackgroundRole, QVariant());
        old->setData(0, Qt::FontRole, QVariant());
    }
    if (NodeItem* item = itemOf(now)) {
        const QPalette p = tree()->palette();
        QColor tint = p.color(QPalette::Highlight);
        tint.setAlpha(70);
        item->setBackground(0, tint);
        QFont bold = tree()->font();
        bold.setBold(true);
        item->setFont(0, bold);
    }
}

void TreeView::scrolledTo(Node& n) {
    tree()->scrollToItem(itemOf(&n));
}

void TreeView::setImageList(const ImageList* images) {
    images_ = images;
    for (const auto& n : Nodes.all())
        itemOf(n.get())->setIcon(0, iconOf(*n));
}

void TreeView::setVisible(bool visible) {
    // A hidden tree skips repainting while thousands of nodes arrive. Updates go off only
    // after hiding: a tree hidden without them leaves its last picture where it stood.
    if (visible) tree()->setUpdatesEnabled(true);
    Control::setVisible(visible);
    if (!visible) tree()->setUpdatesEnabled(false);
}

} // namespace forms
