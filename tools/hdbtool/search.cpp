// SPDX-License-Identifier: GPL-3.0-or-later
// search: the keyword search panel's type-ahead, with the viewer's own search code.
#include <ostream>

#include "platform/text/codepage.h"
#include "tools/hdbtool/tool.h"
#include "viewer/window/search_logic.h"

namespace hdbtool {

int cmdSearch(const Args& a, Io& io) {
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    // Typed text arrives as UTF-8; the keyword table is code page 1252.
    const auto row = orb::window::SearchTyped(db.g, text::utf8ToCp1252(a[1]));
    if (row)
        io.out << *row << '\n';
    else
        io.out << "none\n";
    return kOk;
}

} // namespace hdbtool
