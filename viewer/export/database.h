// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What getting a whole database out comes to, and the database opened for it as the viewer
// opens it.
#include <string>

#include "viewer/hdb/loader.h"
#include "viewer/state/viewer_state.h"

namespace orb::exporting {

struct Outcome {
    std::string error;    // empty when everything was written
    bool invalid = false; // the file is no valid database
};

// Opens and loads the database at path into g and model; false, with out saying why, when it
// cannot be read or is no valid database.
bool OpenDatabase(const std::string& path, state::ViewerState& g, hdb::DbModel& model,
                  Outcome& out);

} // namespace orb::exporting
