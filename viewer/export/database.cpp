// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export/database.h"

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace orb::exporting {

bool OpenDatabase(const std::string& path, state::ViewerState& g, hdb::DbModel& model,
                  Outcome& out) {
    // A directory opens as a stream here; it is no file to load.
    if (!files::FileLen(path) || !g.gDBFile.open(path)) {
        std::string why = files::WhyUnreadable(path);
        if (why.empty()) why = text::Say("hdbtool", "it cannot be read");
        out.error = text::Arg(text::Say("hdbtool", "cannot open %1: %2"), {path, why});
        return false;
    }
    g.gDBPath = path;
    if (!hdb::loadDatabase(g, model)) {
        out.invalid = true;
        out.error = "This is not a valid .HDB file!";
        return false;
    }
    return true;
}

} // namespace orb::exporting
