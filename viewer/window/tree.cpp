// SPDX-License-Identifier: GPL-3.0-or-later
// Folding and unfolding the class nodes of the object tree.
#include "viewer/window/frmorb.h"

namespace orb::window {

void frmorb::ShowTopics(std::int32_t iStart, std::int32_t flgStatus) {
    // Hidden, so the tree is drawn once and not node by node; then as it was (hidden behind
    // the search panel while the Search tab is open).
    const bool shown = tvwAll.Visible();
    tvwAll.setVisible(false);
    // Every node from iStart on whose key begins "_c", found without looking at each object.
    for (int i = tvwAll.Nodes.NextWithKeyPrefix("_c", iStart); i != 0;
         i = tvwAll.Nodes.NextWithKeyPrefix("_c", i + 1))
        tvwAll.Nodes.Item(i)->setExpanded(flgStatus != 0);
    tvwAll.setVisible(shown);
}

} // namespace orb::window
