// SPDX-License-Identifier: GPL-3.0-or-later
// Folding and unfolding the class nodes of the object tree.
#include "viewer/window/frmorb.h"

namespace orb::window {

void frmorb::ShowTopics(std::int32_t iStart, std::int32_t flgStatus) {
    // Hidden, so the tree is drawn once and not node by node.
    tvwAll.setVisible(false);
    const int n = tvwAll.Nodes.Count();
    for (int i = iStart < 1 ? 1 : iStart; i <= n; ++i) {
        forms::Node* node = tvwAll.Nodes.Item(i);
        if (node && node->Key().starts_with("_c")) node->setExpanded(flgStatus != 0);
    }
    tvwAll.setVisible(true);
}

} // namespace orb::window
