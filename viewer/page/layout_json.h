// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded page as one JSON object (for hdbtool's layout command): metrics, drawing
// operations in order, loaded link controls and the message boxes shown. Coordinates in
// twips, colours as numbers (0x00BBGGRR or 0x80000000 + index), texts in UTF-8.
#include <iosfwd>
#include <string>

#include "viewer/page/controls.h"
#include "viewer/page/surface.h"
#include "viewer/state/viewer_state.h"

namespace orb::page {

// Written as it goes, one operation and one control at a time, so a page of millions of
// operations costs no more memory than the page itself.
void WriteLayoutJson(std::ostream& out, const state::ViewerState& st, const RecordingSurface& picPA,
                     const RecordingControls& frm);
std::string LayoutJson(const state::ViewerState& st, const RecordingSurface& picPA,
                       const RecordingControls& frm);

} // namespace orb::page
