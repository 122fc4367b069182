#include "platform/forms/treeview.h"

#include "platform/text/qtext.h"

#include <QHeaderView>

namespace forms {

class NodeItem : public QTreeWidgetItem {
  public:
    explicit NodeItem(Node* n) : node(n) {}
    Node* node;
};

namespace {
Node* nodeOf(QTreeWidgetItem* item) {
    return item ? static_cast<NodeItem*>(item)->node : nullptr;
}
} // namespace

// ---- Node

void Node::setText(std::string text) {
    text_ = std::move(text);
    item_->setText(0, text::toQString(text_));
}

void Node::setImage(std::string imageKey) {
    image_ = std::move(imageKey);
    if (tree_->images_) item_->setIcon(0, tree_->images_->icon(image_));
}

Node* Node::FirstSibling() const {
    return parent_ ? parent_->first_ : nullptr;
}
Node* Node::LastSibling() const {
    return parent_ ? parent_->last_ : nullptr;
}

Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_ && n->parent_->tree_)
        n = n->parent_;
    return const_cast<Node*>(n);
}

void Node::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    tree_->syncing_ = true;
    item_->setExpanded(expanded);
    tree_->syncing_ = false;
    auto& ev = expanded ? tree_->Expand : tree_->Collapse;
    if (ev) ev(this);
}

bool Node::Selected() const {
    return tree_->SelectedItem() == this;
}

void Node::setSelected(bool selected) {
    if (selected)
        tree_->setSelectedItem(this);
    else if (Selected())
        tree_->setSelectedItem(nullptr);
}

void Node::EnsureVisible() {
    for (Node* p = parent_; p && p->tree_; p = p->parent_)
        p->setExpanded(true);
    tree_->tree()->scrollToItem(item_);
}

// ---- NodeCollection

Node* NodeCollection::Add(std::string_view relativeKey, int relationship, std::string key,
                          std::string text, std::string image, NodeError* error) {
    auto fail = [error](NodeError e) -> Node* {
        if (error) *error = e;
        return nullptr;
    };
    if (!key.empty() && byKey_.count(key)) return fail(NodeError::DuplicateKey);
    Node* relative = nullptr;
    if (!relativeKey.empty()) {
        relative = Item(relativeKey);
        if (!relative) return fail(NodeError::NoRelative);
    }

    auto owned = std::unique_ptr<Node>(new Node());
    Node* n = owned.get();
    n->tree_ = tree_;
    n->key_ = std::move(key);
    n->text_ = std::move(text);
    n->image_ = std::move(image);
    n->index_ = static_cast<int>(nodes_.size()) + 1;
    n->item_ = new NodeItem(n);
    n->item_->setText(0, text::toQString(n->text_));
    if (tree_->images_ && !n->image_.empty()) n->item_->setIcon(0, tree_->images_->icon(n->image_));

    // Where the node goes: under `parent`, after `before` (nullptr: first).
    Node* parent;
    Node* after;
    if (!relative) {
        parent = &topLevel_;
        after = relationship == tvwFirst ? nullptr : topLevel_.last_;
    } else if (relationship == tvwChild) {
        parent = relative;
        after = relative->last_;
    } else {
        parent = relative->parent_;
        switch (relationship) {
        case tvwFirst:
            after = nullptr;
            break;
        case tvwNext:
            after = relative;
            break;
        case tvwPrevious:
            after = relative->prev_;
            break;
        default:
            after = parent->last_;
            break; // tvwLast
        }
    }

    n->parent_ = parent;
    n->prev_ = after;
    n->next_ = after ? after->next_ : parent->first_;
    if (n->prev_)
        n->prev_->next_ = n;
    else
        parent->first_ = n;
    if (n->next_)
        n->next_->prev_ = n;
    else
        parent->last_ = n;
    ++parent->children_;

    QTreeWidgetItem* parentItem =
        parent == &topLevel_ ? tree_->tree()->invisibleRootItem() : parent->item_;
    if (!n->next_) {
        parentItem->addChild(n->item_); // the common case, no position search
    } else {
        parentItem->insertChild(parentItem->indexOfChild(n->next_->item_), n->item_);
    }

    if (!n->key_.empty()) byKey_.emplace(n->key_, n);
    nodes_.push_back(std::move(owned));
    if (error) *error = NodeError::None;
    return n;
}

void NodeCollection::Clear() {
    tree_->dropHighlight_ = nullptr;
    if (tree_->widget()) {
        tree_->syncing_ = true;
        tree_->tree()->clear();
        tree_->syncing_ = false;
    }
    byKey_.clear();
    nodes_.clear();
    topLevel_.first_ = topLevel_.last_ = nullptr;
    topLevel_.children_ = 0;
}

Node* NodeCollection::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    return nodes_[static_cast<std::size_t>(index - 1)].get();
}

Node* NodeCollection::Item(std::string_view key) const {
    if (key.empty()) return nullptr;
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

// ---- TreeView

TreeView::TreeView(Control* parent) : Control(new Hooked<QTreeWidget>(), parent) {
    auto* t = static_cast<Hooked<QTreeWidget>*>(widget());
    hookEvents(t, false);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setUniformRowHeights(true); // row heights need no measuring of every node
    t->setExpandsOnDoubleClick(true);
    QObject::connect(t, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
        if (NodeClick) NodeClick(nodeOf(item));
        if (Click) Click();
    });
    QObject::connect(t, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
        Node* n = nodeOf(item);
        if (syncing_ || !n || n->expanded_) return;
        n->expanded_ = true;
        if (Expand) Expand(n);
    });
    QObject::connect(t, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
        Node* n = nodeOf(item);
        if (syncing_ || !n || !n->expanded_) return;
        n->expanded_ = false;
        if (Collapse) Collapse(n);
    });
}

TreeView::~TreeView() {
    // Items belong to the widget; forget them before it goes.
    Nodes.Clear();
}

Node* TreeView::SelectedItem() const {
    return nodeOf(tree()->currentItem());
}

void TreeView::setSelectedItem(Node* node) {
    if (node) {
        tree()->setCurrentItem(node->item_);
    } else {
        tree()->setCurrentItem(nullptr);
        tree()->clearSelection();
    }
}

void TreeView::setDropHighlight(Node* node) {
    if (dropHighlight_) {
        dropHighlight_->item_->setData(0, Qt::BackgroundRole, QVariant());
        dropHighlight_->item_->setData(0, Qt::ForegroundRole, QVariant());
    }
    dropHighlight_ = node;
    if (node) {
        QPalette p = tree()->palette();
        node->item_->setBackground(0, p.brush(QPalette::Highlight));
        node->item_->setForeground(0, p.brush(QPalette::HighlightedText));
    }
}

void TreeView::setImageList(const ImageList* images) {
    images_ = images;
    for (const auto& n : Nodes.nodes_)
        n->item_->setIcon(0, images_ ? images_->icon(n->image_) : QIcon());
}

void TreeView::setVisible(bool visible) {
    // A hidden tree skips repainting while thousands of nodes arrive. Updates go off only
    // after hiding: a tree hidden without them leaves its last picture where it stood.
    if (visible) tree()->setUpdatesEnabled(true);
    Control::setVisible(visible);
    if (!visible) tree()->setUpdatesEnabled(false);
}

} // namespace forms
