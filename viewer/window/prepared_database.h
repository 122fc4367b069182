// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A database read for the main window, with its object tree made as the tree view takes it:
// a read made while the splash waits makes the tree then too, so the window only adopts it.
#include <optional>

#include "platform/forms/nodes.h"
#include "viewer/hdb/loader.h"

namespace orb::window {

struct PreparedDatabase {
    hdb::Candidate candidate;
    // Made from candidate.model.nodes, which it uses up; none where it was not made.
    std::optional<forms::NodeCollection> tree;
};

// The root, the classes and every object of model's tree into nodes, which holds none yet;
// model's tree nodes are used up.
void FillObjectTree(forms::NodeCollection& nodes, hdb::DbModel& model);

} // namespace orb::window
