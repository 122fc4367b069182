// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading an open database: the header, the four sections, the keyword table and the topic
// index go straight into the viewer state; what the window shows (tree nodes, keyword list)
// comes back as a plain model the window layer applies to its controls.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/state/viewer_state.h"

namespace orb::hdb {

// Node keys and icon keys of the object tree.
inline constexpr const char* kRootKey = "_cClasses";
inline constexpr const char* kRootIcon = "hdb";
inline constexpr const char* kClassIcon = "cfolder";

// A node as the tree shows it.
struct TreeNode {
    std::string Key;
    std::string Caption;
    std::string Icon;
    std::string ParentKey; // empty for the root
};

// An object's node, packed: a database holds up to millions of them.
struct ObjectNode {
    std::int32_t JID;
    std::uint32_t Parent;    // the root's or its class's place among the named nodes
    std::int16_t ObjectType; // tells its key prefix and icon
    std::uint8_t TitleLength;
};

// Objects as one thread read them, a stretch of the object section.
struct ObjectNodes {
    std::vector<ObjectNode> nodes;
    std::string titles; // their titles, trailing blanks removed, one after the other
};

// The tree's nodes in the order they are added: the root and the classes ("named", each with
// a key of its own), then the objects, each the last child of its parent. Iterating gives
// each as a TreeNode.
class TreeNodes {
  public:
    std::vector<TreeNode> named;
    std::vector<ObjectNodes> objects; // in section order

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    void clear();

    class const_iterator {
      public:
        using value_type = TreeNode;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const TreeNodes* nodes, std::size_t at);
        TreeNode operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }

      private:
        void settle(); // onto the next object where a stretch has ended
        const TreeNodes* nodes_ = nullptr;
        std::size_t at_ = 0;     // counted over all nodes
        std::size_t part_ = 0;   // the stretch of the current object
        std::size_t inPart_ = 0; // and its place in it
        std::size_t title_ = 0;  // where its title starts
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
};

struct DbModel {
    TreeNodes nodes;
    std::vector<std::string> keywordItems; // the keyword list, in file order
};

// Key prefix and icon key of an object type, or nullptr for a type that is no object.
const char* objectKeyPrefix(std::int16_t objectType);
const char* objectIcon(std::int16_t objectType);

// Reads the database open in g.gDBFile into g (gHeader, gFontName, gFontSize, the record
// buffers, gKeywords, the topic index; gTopicText emptied) and into out. Records past the end
// of the file are skipped like records of the wrong kind. False when the file is not a valid
// database: no readable header, a non-empty section starting at 0 or below or past the end of
// the file, or a repeated tree key. The state is then partly filled and must not be used.
// The object and keyword sections are read in stretches by up to eight threads, each taking
// on recordsPerThread records or more.
inline constexpr std::int64_t kRecordsPerThread = 65536;
bool loadDatabase(orb::state::ViewerState& g, DbModel& out,
                  std::int64_t recordsPerThread = kRecordsPerThread);

// A database read beside the one that is open, so that a file which turns out not to be one
// leaves the open database, its tables and its page as they were.
struct Candidate {
    orb::state::ViewerState state; // the new file's handle, tables, header font and records
    DbModel model;
};
enum class CandidateRead { Loaded, CannotOpen, NotValid };
// Opens file (the resolved spelling of dbPath, which the root node is captioned with) and
// loads it into out; g is not touched.
CandidateRead readCandidate(const std::string& dbPath, const std::string& file, Candidate& out);
// The candidate becomes the open database: the old file is closed and its tables give way.
void adoptCandidate(orb::state::ViewerState& g, Candidate& c);

} // namespace orb::hdb
