// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A database back into the sources hdbpack builds it from: manifest.json and one file per
// stored text, picture and attached file. Texts stay as stored (code page 1252, RTF and tags
// untouched); the manifest's own strings are UTF-8, as hdbpack reads them.
#include <string>
#include <vector>

#include "viewer/export/database.h"

namespace orb::exporting {

struct UnpackResult : Outcome {
    std::vector<std::string> warnings; // what the sources cannot hold, one line each
};

// Writes the sources of the database at hdbPath into folder, which must be new or empty;
// nothing is left there when it fails.
UnpackResult Unpack(const std::string& hdbPath, const std::string& folder);

// The name of the manifest in the folder.
inline constexpr const char* kManifestName = "manifest.json";

} // namespace orb::exporting
