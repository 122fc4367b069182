// SPDX-License-Identifier: GPL-3.0-or-later
// Back and Forward over the pages shown, as a browser goes, and the zoom's steps.
#include "viewer/reading/page_history.h"

#include <gtest/gtest.h>

#include "viewer/reading/zoom.h"

namespace orb::reading {
namespace {

// A script of visits and moves, and the JIDs of the history with the current one after it.
TEST(PageHistory, GoesBackAndForwardAsABrowserDoes) {
    struct Step {
        char op; // v visit, b back, f forward, g go to
        // The JID for a visit, an index into the history for a go to; back and forward ignore it.
        int arg;
        int shows; // the JID the step leads to; 0: none
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> pages;
        // An index into pages, counted from 0, not a JID.
        int current;
    } rows[] = {
        {"visits line up", {{'v', 1, 1}, {'v', 2, 2}, {'v', 3, 3}}, {1, 2, 3}, 2},
        {"back and forward", {{'v', 1, 1}, {'v', 2, 2}, {'b', 0, 1}, {'f', 0, 2}}, {1, 2}, 1},
        {"nothing before the first", {{'v', 1, 1}, {'b', 0, 0}}, {1}, 0},
        {"nothing after the last", {{'v', 1, 1}, {'f', 0, 0}}, {1}, 0},
        {"a visit after going back drops what lay ahead",
         {{'v', 1, 1}, {'v', 2, 2}, {'v', 3, 3}, {'b', 0, 2}, {'b', 0, 1}, {'v', 4, 4}},
         {1, 4},
         1},
        {"the current page again stays one entry", {{'v', 1, 1}, {'v', 1, 1}}, {1}, 0},
        {"a page seen earlier comes again as a new entry",
         {{'v', 1, 1}, {'v', 2, 2}, {'v', 1, 1}},
         {1, 2, 1},
         2},
        {"straight to an entry",
         {{'v', 1, 1}, {'v', 2, 2}, {'v', 3, 3}, {'g', 0, 1}},
         {1, 2, 3},
         0},
        {"no entry there", {{'v', 1, 1}, {'g', 5, 0}}, {1}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PageHistory h;
        for (const Step& s : r.steps) {
            // Stays null when a move has nowhere to go, which the check below turns into the 0 of
            // the table.
            const Page* to = nullptr;
            switch (s.op) {
            case 'v':
                h.Visit({"/db.hdb", s.arg, "page " + std::to_string(s.arg)});
                // Visit is followed by a look at the current page, so that a visit is judged by
                // the same JID check as the moves.
                to = h.CurrentPage();
                break;
            case 'b':
                to = h.Back();
                break;
            case 'f':
                to = h.Forward();
                break;
            case 'g':
                // With one page in the history, index 5 gives null and leaves the current entry
                // where it was.
                to = h.GoTo(static_cast<std::size_t>(s.arg));
                break;
            }
            EXPECT_EQ(to ? to->JID : 0, s.shows) << s.op << s.arg;
        }
        std::vector<int> jids;
        for (const Page& p : h.Pages())
            jids.push_back(p.JID);
        EXPECT_EQ(jids, r.pages);
        // After 1, 2, 3, two steps back and a visit to 4, entries 2 and 3 are gone: the pages are
        // 1 and 4 and the current index is 1.
        EXPECT_EQ(h.Current(), static_cast<std::size_t>(r.current));
    }
}

TEST(PageHistory, EachPageKeepsWhereItWasLeftAndItsDatabase) {
    PageHistory h;
    h.Visit({"/a.hdb", 1, "one"});
    // The scroll goes to the current entry, so it has to be set before the next visit makes
    // another entry current.
    h.SetScroll(40);
    h.Visit({"/b.hdb", 1, "one of b"}); // the same JID in another database is another page
    h.SetScroll(7);
    ASSERT_EQ(h.Pages().size(), 2u);
    const Page* back = h.Back();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Database, "/a.hdb");
    EXPECT_EQ(back->Scroll, 40);
    EXPECT_TRUE(h.CanGoForward());
    // The 7 set before going back is still there: moving through the history leaves the stored
    // scrolls alone.
    EXPECT_EQ(h.Forward()->Scroll, 7);
    EXPECT_FALSE(h.CanGoForward());
}

TEST(PageHistory, TheOldestGoesPastItsCapacity) {
    PageHistory h(3);
    // With room for three, visits 4 and 5 push out 1 and 2. What remains is 3, 4, 5, and the
    // current index is 2, the newest, rather than 4.
    for (int i = 1; i <= 5; ++i)
        h.Visit({"/a.hdb", i, ""});
    ASSERT_EQ(h.Pages().size(), 3u);
    EXPECT_EQ(h.Pages().front().JID, 3);
    EXPECT_EQ(h.Current(), 2u);
}

TEST(Zoom, StepsFromHalfToThreeTimes) {
    const struct {
        int from, direction, to;
    } rows[] = {{100, 1, 110},  {100, -1, 90}, {300, 1, 300}, {50, -1, 50},  {120, 1, 125},
                {120, -1, 110}, {67, -1, 50},  {0, 1, 110},   {1000, -1, 90}};
    // A value between two steps moves to the nearest step in the direction asked: 120 goes up to
    // 125 or down to 110. At 50 and 300 the zoom stays put. Values out of range are stepped as if
    // they were 100, so 0 goes up to 110 and 1000 down to 90.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.from << " " << r.direction);
        EXPECT_EQ(ZoomStep(r.from, r.direction), r.to);
    }
    EXPECT_EQ(ValidZoom(250), 250);
    // Out of range falls back to 100 and is not clamped to the nearer limit.
    EXPECT_EQ(ValidZoom(49), 100);
    EXPECT_EQ(ValidZoom(301), 100);
}

} // namespace
} // namespace orb::reading
