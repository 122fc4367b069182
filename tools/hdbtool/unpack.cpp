// SPDX-License-Identifier: GPL-3.0-or-later
// unpack: a database back into hdbpack's sources.
#include <ostream>

#include "tools/hdbtool/tool.h"
#include "viewer/export/unpack.h"

namespace hdbtool {

// FILE DIR
int cmdUnpack(const Args& a, Io& io) {
    const orb::exporting::UnpackResult r = orb::exporting::Unpack(a[0], a[1]);
    for (const std::string& w : r.warnings)
        io.err << "hdbtool: " << w << '\n';
    return reportOutcome(r, io);
}

} // namespace hdbtool
