// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "viewer/window/history.h"

namespace {

class HistoryRing : public ::testing::Test {
  protected:
    orb::state::ViewerState g;
    orb::window::History h{g};
};

TEST_F(HistoryRing, leaving_stores_scroll_and_rounded_page_top_in_the_slot_left) {
    h.leave(5, -300); // nothing open yet: nothing to store
    EXPECT_EQ(h.top(), 0);
    h.open(11);
    h.leave(7, -1750.5); // ties go to even
    h.open(12);
    EXPECT_EQ(h.top(), 2);
    EXPECT_EQ(h.slot(1).JID, 11);
    EXPECT_EQ(h.slot(1).ScrollValue, 7);
    EXPECT_EQ(h.slot(1).PageTop, -1750);
    EXPECT_EQ(h.slot(2).JID, 12);
    EXPECT_EQ(h.slot(2).ScrollValue, 0);
    EXPECT_EQ(h.slot(2).PageTop, 0);
}

TEST_F(HistoryRing, open_101_wraps_to_slot_1_and_previous_does_not_wrap_back) {
    for (int jid = 1; jid <= 101; ++jid) {
        h.leave(jid * 10, 0);
        h.open(jid);
    }
    EXPECT_EQ(h.top(), 1);
    EXPECT_EQ(h.slot(1).JID, 101);
    EXPECT_EQ(h.slot(2).JID, 2);
    EXPECT_EQ(h.slot(100).JID, 100);
    EXPECT_EQ(h.slot(100).ScrollValue, 1010);

    g.gJID = 0;
    EXPECT_EQ(h.previous().JID, 101);
    EXPECT_EQ(h.top(), 1);
    EXPECT_EQ(g.gJID, 101);
}

TEST_F(HistoryRing, previous_before_anything_was_opened_reads_slot_1) {
    g.gJID = 42;
    EXPECT_EQ(h.previous().JID, 0);
    EXPECT_EQ(h.top(), 1);
    EXPECT_EQ(g.gJID, 0);
}

TEST_F(HistoryRing, previous_restores_the_scroll_values_and_records_nothing) {
    h.open(1);
    h.leave(12, -3000);
    h.open(2);
    h.leave(3, -750);
    h.open(3);

    const orb::state::HistoryEntry& b = h.previous();
    EXPECT_EQ(b.JID, 2);
    EXPECT_EQ(b.ScrollValue, 3);
    EXPECT_EQ(h.previous().ScrollValue, 12);
    EXPECT_EQ(h.previous().JID, 1); // stays at slot 1
    EXPECT_EQ(h.top(), 1);
    EXPECT_EQ(h.slot(3).JID, 3); // what lies ahead is still there until the next open

    // Opening from slot 1 stores its scroll there and overwrites the slot after it.
    h.leave(20, 0);
    h.open(4);
    EXPECT_EQ(h.top(), 2);
    EXPECT_EQ(h.slot(1).ScrollValue, 20);
    EXPECT_EQ(h.slot(2).JID, 4);
    EXPECT_EQ(h.slot(2).ScrollValue, 0);
    EXPECT_EQ(h.slot(3).JID, 3);
}

} // namespace
