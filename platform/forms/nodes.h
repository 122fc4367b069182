// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tree view's node collection as a model of its own, with no widget behind it: keys
// unique in the tree, 1-based indices in adding order, sibling links, the expanded state, the
// selection and the drop highlight. Code that walks or steps through a tree works on this
// alone; a TreeView shows a collection and follows its changes through a NodeObserver.
// Nodes are linked among themselves and found by key through a hash, so building and walking
// a tree of tens of thousands stays linear.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace forms {

class Node;
class NodeCollection;

// How Add places the new node relative to the node named by relativeKey.
enum TreeRelationship : int {
    tvwFirst = 0,
    tvwLast = 1,
    tvwNext = 2,
    tvwPrevious = 3,
    tvwChild = 4
};

enum class NodeError { None, DuplicateKey, NoRelative };

// What a view of the collection is told, after each change has been made.
class NodeObserver {
  public:
    virtual ~NodeObserver() = default;
    virtual void nodeAdded(Node& node) = 0;
    virtual void nodesCleared() = 0;
    virtual void nodeChanged(Node& node) = 0; // text or image
    virtual void nodeExpanded(Node& node) = 0;
    virtual void selectionChanged(Node* selected) = 0;
    virtual void dropHighlightChanged(Node* before, Node* now) = 0;
    virtual void scrolledTo(Node& node) = 0;
};

class Node {
  public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void setText(std::string text);
    const std::string& Image() const { return image_; }
    void setImage(std::string imageKey);
    const std::string& Tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    int Index() const { return index_; } // 1-based, in adding order
    Node* Parent() const { return parent_ && parent_->owner_ ? parent_ : nullptr; }
    int Children() const { return children_; }
    Node* Child() const { return first_; } // the first child
    Node* Next() const { return next_; }
    Node* Previous() const { return prev_; }
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;

    bool Expanded() const { return expanded_; }
    // Raises the view's Expand or Collapse when the state changes.
    void setExpanded(bool expanded);
    bool Selected() const;
    // Selecting from code raises no event.
    void setSelected(bool selected);
    // Expands the ancestors and scrolls the node into view.
    void EnsureVisible();

    // Where the view keeps its own item for the node.
    void* viewItem() const { return viewItem_; }
    void setViewItem(void* item) { viewItem_ = item; }

  private:
    friend class NodeCollection;
    Node() = default;
    NodeCollection* owner_ = nullptr;
    std::string key_, text_, image_, tag_;
    int index_ = 0;
    Node* parent_ = nullptr;
    Node *first_ = nullptr, *last_ = nullptr, *next_ = nullptr, *prev_ = nullptr;
    int children_ = 0;
    bool expanded_ = false;
    void* viewItem_ = nullptr;
};

class NodeCollection {
  public:
    explicit NodeCollection(NodeObserver* view = nullptr);
    NodeCollection(const NodeCollection&) = delete;
    NodeCollection& operator=(const NodeCollection&) = delete;

    // Adds a node; with an empty relativeKey it becomes the last top-level node. Keys are
    // case-sensitive; an empty key is allowed any number of times. Returns nullptr when the
    // key is taken (DuplicateKey) or relativeKey names no node (NoRelative).
    Node* Add(std::string_view relativeKey, int relationship, std::string key, std::string text,
              std::string image = {}, NodeError* error = nullptr);
    Node* Add(std::string key, std::string text, std::string image = {},
              NodeError* error = nullptr) {
        return Add({}, tvwLast, std::move(key), std::move(text), std::move(image), error);
    }
    // Removes every node; pointers to nodes die with them.
    void Clear();
    int Count() const { return static_cast<int>(nodes_.size()); }
    Node* Item(int index) const; // 1-based; nullptr outside 1..Count
    Node* Item(std::string_view key) const;
    bool Exists(std::string_view key) const { return Item(key) != nullptr; }

    Node* SelectedItem() const { return selected_; }
    void setSelectedItem(Node* node);
    Node* DropHighlight() const { return dropHighlight_; }
    void setDropHighlight(Node* node);

    // The parent of the top-level nodes, never shown.
    const Node& topLevel() const { return topLevel_; }
    // Every node in adding order.
    const std::vector<std::unique_ptr<Node>>& all() const { return nodes_; }

  private:
    friend class Node;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    NodeObserver* view_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::unordered_map<std::string, Node*, Hash, std::equal_to<>> byKey_;
    Node topLevel_;
    Node* selected_ = nullptr;
    Node* dropHighlight_ = nullptr;
};

} // namespace forms
