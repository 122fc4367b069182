// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole database as a static web site that opens from the file system and from any web
// server: index.html with the tree of classes and objects, one page per topic and note laid
// out like the viewer's page, the pictures and attached files as files beside them, the
// keyword index, and a search page that works offline. Every file is named by JID.
#include <cstddef>
#include <functional>
#include <string>

#include "viewer/export/database.h"

namespace orb::exporting {

// Called now and then while the pages are written: done of total objects.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Writes the site of the database at hdbPath into folder, replacing a site written there
// before as a whole; a folder holding anything else is refused. Needs a GUI application
// object (fonts and pictures).
Outcome WriteSite(const std::string& hdbPath, const std::string& folder,
                  const Progress& progress = {});

// What marks index.html as written by WriteSite.
inline constexpr const char* kSiteGenerator = "ORB hdbtool html";

} // namespace orb::exporting
