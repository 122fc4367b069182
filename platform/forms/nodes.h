// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tree view's node collection as a model of its own, with no widget behind it: keys
// unique in the tree, 1-based indices in adding order, parents and sibling order, the
// expanded state, the selection and the drop highlight. Code that walks or steps through a
// tree works on this alone; a TreeView shows a collection and follows its changes through a
// NodeObserver.
//
// A database's tree has as many nodes as it has objects, a million or more, so the collection
// keeps a few packed numbers per node and makes a Node object only when one is asked for:
// through Item, a Node's neighbours, the selection. Many nodes arrive at once through AddRows,
// their texts in one buffer and their keys a prefix and a number; the index-based queries
// (ChildAt, TextAt, ...) answer for any node without making one, and are what a view or a
// walk over every node uses.
#include <cstdint>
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

// What a view of the collection is told. Nodes are named by index; 0 is the hidden parent of
// the top-level nodes.
class NodeObserver {
  public:
    virtual ~NodeObserver() = default;
    // Before and after `count` nodes go in under `parent` at child position `row` (0-based).
    virtual void nodesAboutToBeAdded(int parent, int row, int count) = 0;
    virtual void nodesAdded() = 0;
    // Before and after the whole collection changes: Clear, or many nodes added at once.
    virtual void nodesAboutToBeReset() = 0;
    virtual void nodesReset() = 0;
    virtual void nodeChanged(int index) = 0; // its text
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
    const std::string& Tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    int Index() const { return index_; } // 1-based, in adding order
    Node* Parent() const;
    int Children() const;
    Node* Child() const; // the first child
    Node* Next() const;
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;

    bool Expanded() const;
    // Raises the view's Expand or Collapse when the state changes.
    void setExpanded(bool expanded);
    bool Selected() const;
    // Selecting from code raises no event.
    void setSelected(bool selected);
    // Expands the ancestors and scrolls the node into view.
    void EnsureVisible();

  private:
    friend class NodeCollection;
    Node(NodeCollection& owner, int index) : owner_(&owner), index_(index) {}
    NodeCollection* owner_; // another when its collection is adopted
    int index_;
    std::string key_, text_, image_, tag_;
};

// Nodes for AddRows: each the last child of a node already in the collection, in order.
struct NodeRows {
    std::vector<std::string> prefixes; // key prefixes, none ending in a digit or '-'
    std::vector<std::string> images;   // image keys
    std::string texts;                 // the rows' texts, one after the other
    struct Row {
        std::int32_t parent;  // the index of the parent
        std::int32_t number;  // the key: prefixes[prefix] and this number in decimal
        std::uint32_t length; // of the text in `texts`
        std::uint8_t prefix;  // into prefixes
        std::uint8_t image;   // into images
    };
    std::vector<Row> rows;
};

class NodeCollection {
  public:
    explicit NodeCollection(NodeObserver* view = nullptr);
    ~NodeCollection();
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
    // Adds every row as Add(key of parent, tvwChild, key, text, image) would, one after the
    // other, in time linear in their number when their keys ascend (n log n otherwise), with
    // no Node object for any of them and the rows kept as given. All or nothing: false, with
    // nothing added, when a key would repeat (DuplicateKey), or a parent, a prefix, an image
    // or a text is not there (NoRelative); the texts of one call fit in 4 GiB.
    bool AddRows(NodeRows rows, NodeError* error = nullptr);
    // The same for several sets of rows in turn, as threads that read them give them.
    bool AddRows(std::vector<NodeRows> sets, NodeError* error = nullptr);
    // Removes every node; pointers to nodes die with them.
    void Clear();
    // Clears this collection and takes every node of `filled` in their place, with their
    // indices, keys, expanded state and selection, leaving `filled` empty: a tree made
    // beforehand (off the window's thread) is shown in one step.
    void Adopt(NodeCollection& filled);
    int Count() const { return static_cast<int>(slots_.size()) - 1; }
    Node* Item(int index) const; // 1-based; nullptr outside 1..Count
    Node* Item(std::string_view key) const;
    bool Exists(std::string_view key) const { return find(key) != 0; }

    Node* SelectedItem() const { return Item(selected_); }
    void setSelectedItem(Node* node);
    Node* DropHighlight() const { return Item(dropHighlight_); }
    void setDropHighlight(Node* node);

    // By index, without making Node objects; 0 stands for the hidden parent of the top-level
    // nodes. Indices outside the collection answer 0, empty or false.
    int ParentAt(int index) const;
    int RowAt(int index) const; // the 0-based position among its parent's children
    int ChildCountAt(int index) const;
    int ChildAt(int index, int row) const; // its row-th child (0-based)
    std::string_view TextAt(int index) const;
    const std::string& ImageAt(int index) const;
    bool ExpandedAt(int index) const;
    bool KeyStartsWith(int index, std::string_view prefix) const;
    // The first node from index `from` on whose key starts with prefix, 0 when there is none:
    // rows whose prefixes cannot start such a key are passed a block at a time.
    int NextWithKeyPrefix(std::string_view prefix, int from) const;
    // The nodes that have children (0: the hidden top level), in the order they got them.
    const std::vector<int>& Parents() const { return parents_; }
    int SelectedIndex() const { return selected_; }
    int DropHighlightIndex() const { return dropHighlight_; }

  private:
    friend class Node;
    // Where every node stands, 16 bytes a node.
    struct Slot {
        std::int32_t parent = 0;
        std::int32_t row = 0;   // among the parent's children
        std::int32_t kids = -1; // into kids_, or -1 while it has no children
        bool expanded = false;
        bool made = false; // a Node object stands for it in made_
    };
    // A row's key as (number, prefix id) in one ordered value.
    static std::uint64_t numbered(std::int32_t number, std::uint16_t prefix) {
        return (std::uint64_t(std::uint32_t(number) ^ 0x80000000u) << 16) | prefix;
    }
    struct Numbered {
        std::uint64_t key;
        std::int32_t index;
    };
    // Rows added at once, kept as they came: each row's `length` turned into the end of its
    // text, so a text is found without an offset of its own.
    struct Block {
        int first = 0; // the index of its first row
        std::vector<NodeRows::Row> rows;
        std::string texts;
        std::vector<std::string> images;
        std::vector<std::uint16_t> prefixIds; // into prefixes_, by Row::prefix
        std::vector<Numbered> sorted;         // the keys in order; empty while they ascend
        std::uint64_t least = 0, most = 0;    // the smallest key and the largest
        std::uint64_t key(std::size_t r) const {
            return numbered(rows[r].number, prefixIds[rows[r].prefix]);
        }
        std::string_view text(std::size_t r) const {
            const std::uint32_t begin = r == 0 ? 0 : rows[r - 1].length;
            return std::string_view(texts).substr(begin, rows[r].length - begin);
        }
        int find(std::uint64_t key) const; // 0 when no row has it
        // Whether a row's key could start with p, by its prefixes alone.
        bool mayStartWith(std::string_view p, const std::vector<std::string>& prefixes) const;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    int find(std::string_view key) const; // 0 when no node has it
    int findNumbered(std::string_view key) const;
    const Block* blockOf(int index) const; // nullptr for a node with a key of its own
    // Whether the key of the unmade row `index` of block b starts with prefix.
    bool rowKeyStartsWith(const Block& b, int index, std::string_view prefix) const;
    // The rows as a block whose first row is node `first`; false when they do not make one.
    bool makeBlock(NodeRows rows, int first, Block& b, NodeError& error);
    bool clashes(const Block& b, const std::vector<Block>& others) const;
    void insertChild(int parent, int row, int index);
    void appendChild(int parent, int index);
    void setExpanded(int index, bool expanded);
    void setSelected(int index);

    NodeObserver* view_;
    std::vector<Slot> slots_{1};                  // by index; slot 0 the hidden top level
    std::vector<std::vector<std::int32_t>> kids_; // the children of a node, in order
    std::vector<int> parents_;                    // whose children kids_ holds, by place
    mutable std::unordered_map<int, std::unique_ptr<Node>> made_;      // by index
    std::unordered_map<std::string, int, Hash, std::equal_to<>> keys_; // keys of their own
    std::vector<Block> blocks_;                                        // in index order
    std::vector<std::string> prefixes_;                                // every row prefix, by id
    int selected_ = 0, dropHighlight_ = 0;
};

// Inline: a view asks these for every row it lays out, a million times for a large tree.
inline int NodeCollection::ParentAt(int index) const {
    if (index < 1 || index > Count()) return 0;
    return slots_[static_cast<std::size_t>(index)].parent;
}

inline int NodeCollection::RowAt(int index) const {
    if (index < 1 || index > Count()) return 0;
    return slots_[static_cast<std::size_t>(index)].row;
}

inline int NodeCollection::ChildCountAt(int index) const {
    if (index < 0 || index > Count()) return 0;
    const int kids = slots_[static_cast<std::size_t>(index)].kids;
    return kids < 0 ? 0 : static_cast<int>(kids_[static_cast<std::size_t>(kids)].size());
}

inline int NodeCollection::ChildAt(int index, int row) const {
    if (index < 0 || index > Count()) return 0;
    const int kids = slots_[static_cast<std::size_t>(index)].kids;
    if (kids < 0) return 0;
    const std::vector<std::int32_t>& of = kids_[static_cast<std::size_t>(kids)];
    return row < 0 || row >= static_cast<int>(of.size()) ? 0 : of[static_cast<std::size_t>(row)];
}

} // namespace forms
