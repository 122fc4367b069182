// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/nodes.h"

namespace forms {

// ---- Node

void Node::setText(std::string text) {
    text_ = std::move(text);
    if (owner_->view_) owner_->view_->nodeChanged(*this);
}

void Node::setImage(std::string imageKey) {
    image_ = std::move(imageKey);
    if (owner_->view_) owner_->view_->nodeChanged(*this);
}

Node* Node::FirstSibling() const {
    return parent_ ? parent_->first_ : nullptr;
}

Node* Node::LastSibling() const {
    return parent_ ? parent_->last_ : nullptr;
}

Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_ && n->parent_->owner_)
        n = n->parent_;
    return const_cast<Node*>(n);
}

void Node::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    if (owner_->view_) owner_->view_->nodeExpanded(*this);
}

bool Node::Selected() const {
    return owner_->selected_ == this;
}

void Node::setSelected(bool selected) {
    if (selected)
        owner_->setSelectedItem(this);
    else if (Selected())
        owner_->setSelectedItem(nullptr);
}

void Node::EnsureVisible() {
    for (Node* p = parent_; p && p->owner_; p = p->parent_)
        p->setExpanded(true);
    if (owner_->view_) owner_->view_->scrolledTo(*this);
}

// ---- NodeCollection

NodeCollection::NodeCollection(NodeObserver* view) : view_(view) {}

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
    n->owner_ = this;
    n->key_ = std::move(key);
    n->text_ = std::move(text);
    n->image_ = std::move(image);
    n->index_ = static_cast<int>(nodes_.size()) + 1;

    // Where the node goes: under `parent`, after `after` (nullptr: first).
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

    if (!n->key_.empty()) byKey_.emplace(n->key_, n);
    nodes_.push_back(std::move(owned));
    if (view_) view_->nodeAdded(*n);
    if (error) *error = NodeError::None;
    return n;
}

void NodeCollection::Clear() {
    selected_ = nullptr;
    dropHighlight_ = nullptr;
    if (view_) view_->nodesCleared();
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

void NodeCollection::setSelectedItem(Node* node) {
    if (node && node->owner_ != this) return;
    if (selected_ == node) return;
    selected_ = node;
    if (view_) view_->selectionChanged(node);
}

void NodeCollection::setDropHighlight(Node* node) {
    if (node && node->owner_ != this) return;
    Node* before = dropHighlight_;
    dropHighlight_ = node;
    if (view_) view_->dropHighlightChanged(before, node);
}

} // namespace forms
