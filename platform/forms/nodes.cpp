// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/nodes.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace forms {
namespace {

// Splits a key into a prefix and the number in decimal after it, written as std::to_chars
// writes it; false when it does not end in such a number.
bool splitNumbered(std::string_view key, std::string_view& prefix, std::int32_t& number) {
    // Walks back over digits and '-' from the end: "_t12" leaves "12" with prefix "_t", and "a5-3"
    // leaves "5-3", which is refused below because the number ends before the text does.
    std::size_t at = key.size();
    while (at > 0 && ((key[at - 1] >= '0' && key[at - 1] <= '9') || key[at - 1] == '-'))
        --at;
    const std::string_view digits = key.substr(at);
    if (digits.empty()) return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for 32 bits is refused here as well, so such a key can only be a node's
    // own.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    // The longest value, "-2147483648", takes 11 characters.
    char canonical[16];
    const char* cend = std::to_chars(canonical, canonical + sizeof canonical, number).ptr;
    if (std::string_view(canonical, static_cast<std::size_t>(cend - canonical)) != digits)
        return false; // "_t07" or "_t-0" is a key of its own, not row 7 or row 0
    prefix = key.substr(0, at);
    return true;
}

// The inverse of splitNumbered: "_t" and 12 give "_t12".
std::string numberedKey(std::string_view prefix, std::int32_t number) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string key(prefix);
    key.append(digits, static_cast<std::size_t>(end - digits));
    return key;
}

// An empty prefix counts as well, so makeBlock refuses rows whose whole key would be a number.
bool endsLikeANumber(std::string_view prefix) {
    return prefix.empty() || (prefix.back() >= '0' && prefix.back() <= '9') || prefix.back() == '-';
}

} // namespace

// ---- Node

void Node::setText(std::string text) {
    // Only the Node object changes, not the text in its block; TextAt looks at made nodes first
    // and so sees the new text.
    text_ = std::move(text);
    if (owner_->view_) owner_->view_->nodeChanged(index_);
}

// A top-level node has parent 0, for which Item gives nullptr.
Node* Node::Parent() const {
    return owner_->Item(owner_->ParentAt(index_));
}

int Node::Children() const {
    return owner_->ChildCountAt(index_);
}

Node* Node::Child() const {
    return owner_->Item(owner_->ChildAt(index_, 0));
}

// Past the last sibling ChildAt answers 0, which Item turns into nullptr; Previous relies on the
// same for row -1.
Node* Node::Next() const {
    return owner_->Item(owner_->ChildAt(owner_->ParentAt(index_), owner_->RowAt(index_) + 1));
}

Node* Node::Previous() const {
    return owner_->Item(owner_->ChildAt(owner_->ParentAt(index_), owner_->RowAt(index_) - 1));
}

Node* Node::FirstSibling() const {
    return owner_->Item(owner_->ChildAt(owner_->ParentAt(index_), 0));
}

Node* Node::LastSibling() const {
    const int parent = owner_->ParentAt(index_);
    return owner_->Item(owner_->ChildAt(parent, owner_->ChildCountAt(parent) - 1));
}

Node* Node::Root() const {
    int n = index_;
    while (owner_->ParentAt(n) != 0)
        n = owner_->ParentAt(n);
    return owner_->Item(n);
}

bool Node::Expanded() const {
    return owner_->ExpandedAt(index_);
}

void Node::setExpanded(bool expanded) {
    owner_->setExpanded(index_, expanded);
}

bool Node::Selected() const {
    return owner_->selected_ == index_;
}

// Deselecting a node that is not the selected one leaves the selection alone.
void Node::setSelected(bool selected) {
    if (selected)
        owner_->setSelected(index_);
    else if (Selected())
        owner_->setSelected(0);
}

// Opens the ancestors from the nearest one up, then asks the view to scroll, so that the row is on
// show by then.
void Node::EnsureVisible() {
    for (int p = owner_->ParentAt(index_); p != 0; p = owner_->ParentAt(p))
        owner_->setExpanded(p, true);
    if (owner_->view_) owner_->view_->scrolledTo(*this);
}

// ---- NodeCollection

NodeCollection::NodeCollection(NodeObserver* view) : view_(view) {}

NodeCollection::~NodeCollection() = default;

// Both slots must exist already. A parent gets its list with its first child, and kids_ and
// parents_ grow together so that kids_[i] holds the children of parents_[i].
void NodeCollection::appendChild(int parent, int index) {
    Slot& p = slots_[static_cast<std::size_t>(parent)];
    if (p.kids < 0) {
        p.kids = static_cast<std::int32_t>(kids_.size());
        kids_.emplace_back();
        parents_.push_back(parent);
    }
    auto& kids = kids_[static_cast<std::size_t>(p.kids)];
    Slot& s = slots_[static_cast<std::size_t>(index)];
    s.parent = parent;
    s.row = static_cast<std::int32_t>(kids.size());
    kids.push_back(index);
}

// Appends, then rotates the new child into place: 7 put at row 1 of {4, 5, 6} goes through {4, 5,
// 6, 7} to {4, 7, 5, 6}. Rows from there on are renumbered, so the cost grows with the siblings
// after it; at the end only the new one is touched.
void NodeCollection::insertChild(int parent, int row, int index) {
    appendChild(parent, index);
    auto& kids = kids_[static_cast<std::size_t>(slots_[static_cast<std::size_t>(parent)].kids)];
    std::rotate(kids.begin() + row, kids.end() - 1, kids.end());
    for (std::size_t r = static_cast<std::size_t>(row); r < kids.size(); ++r)
        slots_[static_cast<std::size_t>(kids[r])].row = static_cast<std::int32_t>(r);
}

Node* NodeCollection::Add(std::string_view relativeKey, int relationship, std::string key,
                          std::string text, std::string image, NodeError* error) {
    auto fail = [error](NodeError e) -> Node* {
        if (error) *error = e;
        return nullptr;
    };
    // All refusals come before the first change or notice to the view, so a failed Add leaves the
    // tree as it was.
    if (!key.empty() && find(key)) return fail(NodeError::DuplicateKey);
    int relative = 0;
    if (!relativeKey.empty()) {
        relative = find(relativeKey);
        if (!relative) return fail(NodeError::NoRelative);
    }

    // Where the node goes: under `parent`, at child position `row`.
    int parent, row;
    // Without a relative the parent is the hidden node 0, where tvwFirst means row 0 and every
    // other relationship means the end.
    if (!relative || relationship == tvwChild) {
        parent = relative;
        row = !relative && relationship == tvwFirst ? 0 : ChildCountAt(parent);
    } else {
        parent = ParentAt(relative);
        switch (relationship) {
        case tvwFirst:
            row = 0;
            break;
        case tvwNext:
            row = RowAt(relative) + 1;
            break;
        case tvwPrevious:
            row = RowAt(relative);
            break;
        default: // tvwLast
            row = ChildCountAt(parent);
            break;
        }
    }

    // The view hears of the insertion while Count and the child lists are still the old ones, and
    // again once the node can be reached by index and key.
    if (view_) view_->nodesAboutToBeAdded(parent, row, 1);
    // Slot 0 is the hidden top level, so the size is the next free index: 1 for the first node.
    const int index = static_cast<int>(slots_.size());
    // Marked as made at once, because a node added singly lies in no block from which Item could
    // build it.
    slots_.emplace_back().made = true;
    auto owned = std::unique_ptr<Node>(new Node(*this, index));
    Node* n = owned.get();
    n->key_ = std::move(key);
    n->text_ = std::move(text);
    n->image_ = std::move(image);
    made_.emplace(index, std::move(owned));
    insertChild(parent, row, index);
    // Nodes with an empty key are left out, which is why any number of them can exist and none can
    // be looked up by key.
    if (!n->key_.empty()) keys_.emplace(n->key_, index);
    if (view_) view_->nodesAdded();
    if (error) *error = NodeError::None;
    return n;
}

// A binary search over the rows themselves when they ascend, else over the sorted copy. As node
// indices start at 1, 0 is free to mean not found.
int NodeCollection::Block::find(std::uint64_t k) const {
    if (sorted.empty()) {
        std::size_t lo = 0, hi = rows.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (key(mid) < k)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < rows.size() && key(lo) == k ? first + static_cast<int>(lo) : 0;
    }
    auto it = std::lower_bound(sorted.begin(), sorted.end(), k,
                               [](const Numbered& n, std::uint64_t v) { return n.key < v; });
    return it != sorted.end() && it->key == k ? it->index : 0;
}

bool NodeCollection::makeBlock(NodeRows rows, int first, Block& b, NodeError& error) {
    // Set beforehand, so the plain returns of false below report NoRelative.
    error = NodeError::NoRelative;
    // A prefix ending in a digit would make "_t1" + 23 and "_t" + 123 the same key.
    for (const std::string& p : rows.prefixes)
        if (endsLikeANumber(p)) return (error = NodeError::DuplicateKey), false;
    std::uint64_t textLength = 0;
    for (const NodeRows::Row& r : rows.rows) {
        // A parent must have an index below this block's first row: 0, an existing node or a row
        // of an earlier set in the same call, but not a row of this set.
        if (r.parent < 0 || r.parent >= first || r.prefix >= rows.prefixes.size() ||
            r.image >= rows.images.size())
            return false;
        textLength += r.length;
    }
    // The lengths later become 32-bit end positions, so their sum must fit as well as lie within
    // the buffer.
    if (textLength > rows.texts.size() || textLength > UINT32_MAX) return false;

    b.first = first;
    // Equal prefixes share one id across blocks; without that, the packed keys of two blocks could
    // not be compared.
    for (const std::string& p : rows.prefixes) {
        auto at = std::find(prefixes_.begin(), prefixes_.end(), p);
        if (at == prefixes_.end()) at = prefixes_.insert(prefixes_.end(), p);
        b.prefixIds.push_back(static_cast<std::uint16_t>(at - prefixes_.begin()));
    }
    b.rows = std::move(rows.rows);
    b.texts = std::move(rows.texts);
    b.images = std::move(rows.images);
    // While the keys ascend, the rows themselves are in key order.
    bool ascending = true;
    // Packed keys order by number first and prefix id second. Equal neighbours also end the run,
    // so duplicates reach the sorted path, where they are found.
    for (std::size_t r = 1; r < b.rows.size() && ascending; ++r)
        ascending = b.key(r - 1) < b.key(r);
    if (!ascending) {
        b.sorted.reserve(b.rows.size());
        for (std::size_t r = 0; r < b.rows.size(); ++r)
            b.sorted.push_back({b.key(r), first + static_cast<std::int32_t>(r)});
        std::sort(b.sorted.begin(), b.sorted.end(),
                  [](const Numbered& x, const Numbered& y) { return x.key < y.key; });
        // After sorting, equal keys stand side by side, so one pass over neighbours finds any
        // repeat.
        for (std::size_t i = 1; i < b.sorted.size(); ++i)
            if (b.sorted[i].key == b.sorted[i - 1].key)
                return (error = NodeError::DuplicateKey), false;
    }
    // The range lets clashes and findNumbered pass over a block without searching it.
    if (!b.rows.empty()) {
        b.least = b.sorted.empty() ? b.key(0) : b.sorted.front().key;
        b.most = b.sorted.empty() ? b.key(b.rows.size() - 1) : b.sorted.back().key;
    }
    error = NodeError::None;
    return true;
}

// Whether a key of b is taken by another block or by a node with a key of its own. Blocks
// whose keys lie apart (the loader's, read in ascending order) need no look at their rows.
bool NodeCollection::clashes(const Block& b, const std::vector<Block>& others) const {
    for (const Block& o : others) {
        // Blocks with keys 1 to 100 and 101 to 200 cannot share one; only overlapping ranges are
        // searched row by row.
        if (o.rows.empty() || b.least > o.most || b.most < o.least) continue;
        for (std::size_t r = 0; r < b.rows.size(); ++r)
            if (o.find(b.key(r))) return true;
    }
    // A key of its own can equal a row's key only if it splits into a known prefix and a number,
    // so the others are skipped. Nodes made from rows are not in keys_; their blocks cover them.
    for (const auto& [key, index] : keys_) {
        std::string_view p;
        std::int32_t number;
        if (!splitNumbered(key, p, number)) continue;
        auto at = std::find(prefixes_.begin(), prefixes_.end(), p);
        if (at != prefixes_.end() &&
            b.find(numbered(number, static_cast<std::uint16_t>(at - prefixes_.begin()))))
            return true;
    }
    return false;
}

bool NodeCollection::AddRows(NodeRows rows, NodeError* error) {
    std::vector<NodeRows> sets;
    sets.push_back(std::move(rows));
    return AddRows(std::move(sets), error);
}

// Works in two passes: every set is first turned into a block and tested, and only then do nodes
// go in, so a bad last set keeps the earlier ones out too.
bool NodeCollection::AddRows(std::vector<NodeRows> sets, NodeError* error) {
    std::vector<Block> made;
    int first = static_cast<int>(slots_.size());
    NodeError e = NodeError::None;
    for (NodeRows& rows : sets) {
        Block b;
        // Tested against the stored blocks and against those made earlier in this call. A clash
        // leaves e at None, which is then reported as DuplicateKey.
        if (!makeBlock(std::move(rows), first, b, e) || clashes(b, blocks_) || clashes(b, made)) {
            if (error) *error = e == NodeError::None ? NodeError::DuplicateKey : e;
            return false;
        }
        // The next set's rows follow on from this one's, so its parents may name them by index. An
        // empty set leaves no block.
        first += static_cast<int>(b.rows.size());
        if (!b.rows.empty()) made.push_back(std::move(b));
    }

    // One reset stands for all the rows, in place of a notice for each.
    if (view_) view_->nodesAboutToBeReset();
    slots_.reserve(static_cast<std::size_t>(first));
    for (Block& b : made) {
        std::uint32_t end = 0;
        // The block's slots must exist before appendChild fills in their parent and row.
        slots_.resize(slots_.size() + b.rows.size());
        for (std::size_t r = 0; r < b.rows.size(); ++r) {
            NodeRows::Row& row = b.rows[r];
            // Lengths 3, 4, 2 become ends 3, 7, 9, so row 1's text runs from 3 to 7. Block::text
            // relies on this, so it may be read only after this step.
            end += row.length;
            row.length = end;
            appendChild(row.parent, b.first + static_cast<int>(r));
        }
        blocks_.push_back(std::move(b));
    }
    if (view_) view_->nodesReset();
    if (error) *error = NodeError::None;
    return true;
}

void NodeCollection::Clear() {
    if (view_) view_->nodesAboutToBeReset();
    selected_ = dropHighlight_ = 0;
    // Slot 0 must remain, as the hidden top level and because Count is the number of slots less
    // one.
    slots_.assign(1, Slot{});
    kids_.clear();
    parents_.clear();
    made_.clear();
    keys_.clear();
    blocks_.clear();
    prefixes_.clear();
    if (view_) view_->nodesReset();
}

// The observers are not swapped: each view stays with its collection. Adopting itself is ignored,
// since the closing Clear would empty it.
void NodeCollection::Adopt(NodeCollection& filled) {
    if (&filled == this) return;
    if (view_) view_->nodesAboutToBeReset();
    slots_.swap(filled.slots_);
    kids_.swap(filled.kids_);
    parents_.swap(filled.parents_);
    made_.swap(filled.made_);
    keys_.swap(filled.keys_);
    blocks_.swap(filled.blocks_);
    prefixes_.swap(filled.prefixes_);
    std::swap(selected_, filled.selected_);
    std::swap(dropHighlight_, filled.dropHighlight_);
    // Node objects move over without being remade, so pointers to them stay valid, but they must
    // look up their neighbours here from now on.
    for (auto& [index, node] : made_)
        node->owner_ = this;
    filled.Clear(); // with what this collection held
    if (view_) view_->nodesReset();
}

// Finds the last block that starts at or before the index, then checks that it reaches that far.
// With blocks of 3 rows at 1 and 2 rows at 6, index 7 is in the second and index 4 in neither.
const NodeCollection::Block* NodeCollection::blockOf(int index) const {
    auto it = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                               [](int i, const Block& b) { return i < b.first; });
    if (it == blocks_.begin()) return nullptr;
    --it;
    return index < it->first + static_cast<int>(it->rows.size()) ? &*it : nullptr;
}

// Makes the Node on first request and hands out the same one afterwards. Though const it writes to
// made_ and the slot, so threads sharing a collection must not call it at the same time.
Node* NodeCollection::Item(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    Slot& s = const_cast<Slot&>(slots_[static_cast<std::size_t>(index)]);
    if (s.made) return made_.at(index).get();
    // Not null here: a slot that is not made came from AddRows and so lies in a block.
    const Block* b = blockOf(index);
    const std::size_t r = static_cast<std::size_t>(index - b->first);
    auto node = std::unique_ptr<Node>(new Node(*const_cast<NodeCollection*>(this), index));
    // The key is not entered in keys_; find still reaches the node through its block.
    node->key_ = numberedKey(prefixes_[b->prefixIds[b->rows[r].prefix]], b->rows[r].number);
    node->text_ = std::string(b->text(r));
    node->image_ = b->images[b->rows[r].image];
    Node* n = node.get();
    made_.emplace(index, std::move(node));
    s.made = true;
    return n;
}

Node* NodeCollection::Item(std::string_view key) const {
    return Item(find(key));
}

// Keys of their own are tried first, then numbered rows; keys are unique over both, so the order
// affects only speed.
int NodeCollection::find(std::string_view key) const {
    if (key.empty()) return 0;
    if (auto it = keys_.find(key); it != keys_.end()) return it->second;
    return findNumbered(key);
}

int NodeCollection::findNumbered(std::string_view key) const {
    if (blocks_.empty()) return 0;
    std::string_view p;
    std::int32_t number;
    if (!splitNumbered(key, p, number)) return 0;
    // A prefix no row has used cannot name a row, so no block is searched.
    auto at = std::find(prefixes_.begin(), prefixes_.end(), p);
    if (at == prefixes_.end()) return 0;
    const std::uint64_t k = numbered(number, static_cast<std::uint16_t>(at - prefixes_.begin()));
    for (const Block& b : blocks_)
        if (k >= b.least && k <= b.most)
            if (int found = b.find(k)) return found;
    return 0;
}

// A made node answers from its object, whose text may have been changed since. The view points
// into stored text, so use it before the collection or that text changes.
std::string_view NodeCollection::TextAt(int index) const {
    if (index < 1 || index > Count()) return {};
    if (slots_[static_cast<std::size_t>(index)].made) return made_.at(index)->text_;
    const Block* b = blockOf(index);
    return b->text(static_cast<std::size_t>(index - b->first));
}

const std::string& NodeCollection::ImageAt(int index) const {
    // Gives the returned reference something lasting to refer to when the index is outside.
    static const std::string none;
    if (index < 1 || index > Count()) return none;
    if (slots_[static_cast<std::size_t>(index)].made) return made_.at(index)->image_;
    const Block* b = blockOf(index);
    return b->images[b->rows[static_cast<std::size_t>(index - b->first)].image];
}

bool NodeCollection::ExpandedAt(int index) const {
    return index >= 1 && index <= Count() && slots_[static_cast<std::size_t>(index)].expanded;
}

bool NodeCollection::KeyStartsWith(int index, std::string_view prefix) const {
    if (index < 1 || index > Count()) return false;
    if (slots_[static_cast<std::size_t>(index)].made)
        return made_.at(index)->key_.starts_with(prefix);
    return rowKeyStartsWith(*blockOf(index), index, prefix);
}

bool NodeCollection::rowKeyStartsWith(const Block& b, int index, std::string_view prefix) const {
    const NodeRows::Row& row = b.rows[static_cast<std::size_t>(index - b.first)];
    const std::string& own = prefixes_[b.prefixIds[row.prefix]];
    // When the wanted start is no longer than the row's own prefix, the digits do not matter: "_"
    // against "_t" is settled here, while "_t1" needs the whole key "_t12".
    if (prefix.size() <= own.size()) return std::string_view(own).starts_with(prefix);
    return numberedKey(own, row.number).starts_with(prefix);
}

// Either text may be the start of the other: with own prefix "_t", both "_" and "_t1" may match,
// but "_x" cannot.
bool NodeCollection::Block::mayStartWith(std::string_view p,
                                         const std::vector<std::string>& prefixes) const {
    for (std::uint16_t id : prefixIds) {
        const std::string_view own = prefixes[id];
        if (p.size() <= own.size() ? own.starts_with(p) : p.starts_with(own)) return true;
    }
    return false;
}

// Goes by index from `from`, with values below 1 taken as 1, and keeps the current block between
// rows, so blockOf is not called for each of them.
int NodeCollection::NextWithKeyPrefix(std::string_view prefix, int from) const {
    const Block* b = nullptr; // the block row i lies in, looked up once a block
    int blockLast = 0;
    for (int i = std::max(from, 1); i <= Count(); ++i) {
        if (slots_[static_cast<std::size_t>(i)].made) {
            if (made_.at(i)->key_.starts_with(prefix)) return i;
            continue;
        }
        if (!b || i > blockLast) {
            b = blockOf(i);
            blockLast = b->first + static_cast<int>(b->rows.size()) - 1;
            if (!b->mayStartWith(prefix, prefixes_)) {
                // The loop's increment then moves to the row after the block. Made rows passed
                // over are no loss, as their keys were built from the same prefixes.
                i = blockLast; // none of its rows can start so
                b = nullptr;
                continue;
            }
        }
        if (rowKeyStartsWith(*b, i, prefix)) return i;
    }
    return 0;
}

// The index is not checked; Node passes its own or a nonzero ancestor's. Without a view no Node
// object is made.
void NodeCollection::setExpanded(int index, bool expanded) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    if (s.expanded == expanded) return;
    s.expanded = expanded;
    if (view_) view_->nodeExpanded(*Item(index));
}

// Index 0 clears the selection, and the view is then given nullptr.
void NodeCollection::setSelected(int index) {
    if (selected_ == index) return;
    selected_ = index;
    if (view_) view_->selectionChanged(Item(index));
}

// A node of another collection is ignored, as its index would mean a different node here.
void NodeCollection::setSelectedItem(Node* node) {
    if (node && node->owner_ != this) return;
    setSelected(node ? node->index_ : 0);
}

void NodeCollection::setDropHighlight(Node* node) {
    if (node && node->owner_ != this) return;
    // Fetched before the index is overwritten, so the view can redraw both the old node and the
    // new. It is told even when the two are the same.
    Node* before = DropHighlight();
    dropHighlight_ = node ? node->index_ : 0;
    if (view_) view_->dropHighlightChanged(before, node);
}

} // namespace forms
