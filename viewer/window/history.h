// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of shown objects: a ring of 100 slots in the viewer state (gHistory,
// gHistoryTop), written by OpenTopic and read back by Previous. It lives in the state so it
// survives loading another database; this class only names what is done to it.
#include <cstdint>

#include "viewer/state/viewer_state.h"

namespace orb::window {

class History {
  public:
    explicit History(state::ViewerState& g) : g_(g) {}

    // Before another object opens: the slot being left keeps where its page was, so that
    // Previous can return there. Nothing is stored before the first object was opened.
    void leave(std::int32_t scrollValue, double pageTop);
    // The opened object takes the next slot, after slot 100 slot 1, overwriting the oldest.
    // Repeats are not looked for: the same object opened twice fills two slots.
    void open(std::int32_t jid);
    // Previous: one slot back, never before slot 1 (no wrap backwards); sets gJID to the
    // slot's JID and returns the slot. Nothing is recorded. The window shows the object when
    // the JID is above 0 and restores ScrollValue; PageTop is not used.
    const state::HistoryEntry& previous();

    std::int32_t top() const { return g_.gHistoryTop; }
    // Slot 1 to 100.
    const state::HistoryEntry& slot(std::int32_t n) const {
        return g_.gHistory[static_cast<std::size_t>(n)];
    }

  private:
    state::ViewerState& g_;
};

} // namespace orb::window
