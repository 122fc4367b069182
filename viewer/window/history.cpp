// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/history.h"

#include "platform/text/vbstring.h"

namespace orb::window {
namespace {
bool inRing(std::int32_t n) {
    return n >= 1 && n <= state::kHistorySlots;
}
} // namespace

// Has to run before open(), which moves gHistoryTop on; the JID stored in the slot stays.
void History::leave(std::int32_t scrollValue, double pageTop) {
    if (!inRing(g_.gHistoryTop)) return;
    state::HistoryEntry& e = g_.gHistory[static_cast<std::size_t>(g_.gHistoryTop)];
    e.ScrollValue = scrollValue;
    e.PageTop = text::CLng(pageTop);
}

void History::open(std::int32_t jid) {
    // A top outside the ring can only come from outside this class; start the ring again.
    const std::int32_t next = inRing(g_.gHistoryTop) ? g_.gHistoryTop + 1 : 1;
    // From 100 the next slot is 101, which becomes 1.
    g_.gHistoryTop = next > state::kHistorySlots ? 1 : next;
    g_.gHistory[static_cast<std::size_t>(g_.gHistoryTop)] = state::HistoryEntry{jid, 0, 0};
}

// At slot 1 it stays there and gives the same entry again. The reference points into the ring,
// where a later leave() or open() can overwrite it, so butPrevious_Click keeps a copy.
const state::HistoryEntry& History::previous() {
    std::int32_t back = g_.gHistoryTop - 1;
    if (back < 1) back = 1;
    if (back > state::kHistorySlots) back = state::kHistorySlots;
    g_.gHistoryTop = back;
    const state::HistoryEntry& e = g_.gHistory[static_cast<std::size_t>(back)];
    g_.gJID = e.JID;
    return e;
}

} // namespace orb::window
