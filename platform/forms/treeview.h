#pragma once
// The tree view with the node collection the programs use: keys unique in the tree, 1-based
// indices in adding order, sibling links. Nodes are linked among themselves, and found by
// key through a hash, so building and walking a tree of tens of thousands stays linear.
#include "platform/forms/control.h"
#include "platform/forms/controls.h"

#include <QTreeWidget>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace forms {

class TreeView;
class NodeItem;

// How Add places the new node relative to the node named by relativeKey.
enum TreeRelationship : int {
    tvwFirst = 0,
    tvwLast = 1,
    tvwNext = 2,
    tvwPrevious = 3,
    tvwChild = 4
};

enum class NodeError { None, DuplicateKey, NoRelative };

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
    Node* Parent() const { return parent_ && parent_->tree_ ? parent_ : nullptr; }
    int Children() const { return children_; }
    Node* Child() const { return first_; } // the first child
    Node* Next() const { return next_; }
    Node* Previous() const { return prev_; }
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;

    bool Expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    bool Selected() const;
    // Selecting from code raises no event, as on the original.
    void setSelected(bool selected);
    // Expands the ancestors and scrolls the node into view.
    void EnsureVisible();

  private:
    friend class TreeView;
    friend class NodeCollection;
    Node() = default;
    TreeView* tree_ = nullptr;
    NodeItem* item_ = nullptr;
    std::string key_, text_, image_, tag_;
    int index_ = 0;
    Node* parent_ = nullptr;
    Node *first_ = nullptr, *last_ = nullptr, *next_ = nullptr, *prev_ = nullptr;
    int children_ = 0;
    bool expanded_ = false;
};

class NodeCollection {
  public:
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

  private:
    friend class TreeView;
    explicit NodeCollection(TreeView* tree) : tree_(tree) {}
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    TreeView* tree_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::unordered_map<std::string, Node*, Hash, std::equal_to<>> byKey_;
    Node topLevel_; // the parent of the top-level nodes, never shown
};

class TreeView : public Control {
  public:
    explicit TreeView(Control* parent);
    ~TreeView() override;

    NodeCollection Nodes{this};

    Node* SelectedItem() const;
    void setSelectedItem(Node* node);
    Node* DropHighlight() const { return dropHighlight_; }
    void setDropHighlight(Node* node);
    void setImageList(const ImageList* images);
    // Hides the tree while it is filled, so it is drawn once at the end.
    void setVisible(bool visible) override;

    // NodeClick: a node was clicked (before Click). Expand/Collapse: by the user or code.
    std::function<void(Node*)> NodeClick, Expand, Collapse;

  private:
    friend class Node;
    friend class NodeCollection;
    QTreeWidget* tree() const { return static_cast<QTreeWidget*>(widget()); }
    const ImageList* images_ = nullptr;
    Node* dropHighlight_ = nullptr;
    bool syncing_ = false; // Qt's expand signals while code sets Expanded
};

} // namespace forms
