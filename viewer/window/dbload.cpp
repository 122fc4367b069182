// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the open database into the window: the object tree and the keyword list come from
// the loader's model; the tables go straight into the viewer state.
#include <cstdio>
#include <cstdlib>

#include "platform/forms/cursor.h"
#include "platform/services/services.h"
#include "platform/text/codepage.h"
#include "viewer/hdb/loader.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

void frmorb::applyModel(const hdb::DbModel& model) {
    for (const hdb::TreeNode& n : model.nodes) {
        if (n.ParentKey.empty())
            // The root is captioned with the file's path, which is UTF-8 where the tree shows
            // code page 1252: "Tür" would read "TÃ¼r".
            tvwAll.Nodes.Add(n.Key, text::utf8ToCp1252(n.Caption), n.Icon);
        else
            tvwAll.Nodes.Add(n.ParentKey, forms::tvwChild, n.Key, n.Caption, n.Icon);
    }
    for (const std::string& k : model.keywordItems)
        lstKeywords.AddItem(k);
}

bool frmorb::orbDBLoad() {
    findText.DatabaseChanged(); // an index build of the file loaded before stops
    services::Screen.setMousePointer(forms::vbHourglass);
    tvwAll.setVisible(false);
    tvwAll.Nodes.Clear();
    lstKeywords.Clear();

    hdb::DbModel model;
    if (!hdb::loadDatabase(g, model)) {
        services::Screen.setMousePointer(forms::vbDefault);
        // Said where a terminal or the session's log sees it too, with the file the box
        // leaves unnamed; and the program ends as having failed.
        std::fprintf(stderr, "orb: %s: This is not a valid .HDB file!\n", g.gDBFile.path().c_str());
        g.gDBFile.close();
        g.gDBPath.clear();
        services::MsgBox("This is not a valid .HDB file!",
                         services::vbCritical + services::vbOKOnly);
        services::End(EXIT_FAILURE);
        return false;
    }
    applyModel(model);
    txtEditor.setSelFontName(g.gFontName);
    txtEditor.setSelFontSize(g.gFontSize);

    tvwAll.setVisible(true);
    g.gTopicText.clear();
    services::Screen.setMousePointer(forms::vbDefault);
    return true;
}

} // namespace orb::window
