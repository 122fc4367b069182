// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading an open database: the header, the four sections, the keyword table and the topic
// index go straight into the viewer state; what the window shows (tree nodes, keyword list)
// comes back as a plain model the window layer applies to its controls.
#include <string>
#include <vector>

#include "viewer/state/viewer_state.h"

namespace orb::hdb {

// Node keys and icon keys of the object tree.
inline constexpr const char* kRootKey = "_cClasses";
inline constexpr const char* kRootIcon = "hdb";
inline constexpr const char* kClassIcon = "cfolder";

struct TreeNode {
    std::string Key;
    std::string Caption;
    std::string Icon;
    std::string ParentKey; // empty for the root
};

struct DbModel {
    std::vector<TreeNode> nodes;           // in the order they are added to the tree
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
bool loadDatabase(orb::state::ViewerState& g, DbModel& out);

} // namespace orb::hdb
