// SPDX-License-Identifier: GPL-3.0-or-later
// Hits on a laid-out page: which words of the page a query marks, where their boxes stand,
// and how F3 steps and scrolls through them.
#include <gtest/gtest.h>

#include "viewer/find/page_hits.h"

namespace {

using orb::find::HitBox;
using orb::find::HitMatcher;

TEST(HitMatcher, marks_the_words_a_query_finds) {
    struct Row {
        const char* query;
        const char* word;
        bool marked;
    } rows[] = {
        {"print", "Printing", true},      // stemmed forms, any case
        {"printing", "prints", true},     // the query's word is stemmed too
        {"print", "sprint", false},       // a word, not a substring
        {"pic*", "Pictures", true},       // a prefix
        {"pic*", "epic", false},          // only at the start
        {"\"brown fox\"", "fox", true},   // phrase words
        {"title:fox", "fox", true},       // the field name marks nothing
        {"title:fox", "title", false},    //
        {"cat AND dog", "AND", false},    // operators mark nothing
        {"cat AND dog", "and", false},    //
        {"cat NOT dog", "dog", false},    // excluded words mark nothing
        {"cat -dog", "dog", false},       //
        {"cat -dog", "cat", true},        //
        {"well-known", "known", true},    // a hyphen inside a word excludes nothing
        {"caf\xC3\xA9", "Caf\xE9", true}, // UTF-8 query, code page 1252 page
        {"", "anything", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.query) + " / " + r.word);
        EXPECT_EQ(HitMatcher(r.query).matches(r.word), r.marked);
    }
}

orb::page::PageOp text(double x, double y, std::string t, double size = 10) {
    orb::page::PageOp op;
    op.Op = orb::page::PageOp::Kind::Text;
    op.X = x;
    op.Y = y;
    op.Text = std::move(t);
    op.Font = {"Arial", size};
    op.X2 = x + double(op.Text.size()) * size * 10;
    op.Y2 = y + size * 24;
    return op;
}

TEST(PageHits, boxes_cover_the_marked_words_in_reading_order) {
    const orb::page::FixedMetrics metrics; // every character Size x 10 twips wide
    orb::page::PageOp rule;
    rule.Op = orb::page::PageOp::Kind::Rule;
    const orb::page::PageOps ops = {
        text(0, 480, "Printers, then print."), rule, text(0, 0, "A print"),
        text(700, 0, "-printed", 20), // another font measures with its own size
    };
    const std::vector<HitBox> boxes = orb::find::PageHits(ops, metrics, HitMatcher("print"));
    const std::vector<HitBox> want = {
        {200, 0, 700, 240},
        {700 + 200, 0, 700 + 1600, 480},
        {1500, 480, 2000, 720}, // "print" of "then print."; "Printers" has another stem
    };
    EXPECT_EQ(boxes, want);
    EXPECT_TRUE(orb::find::PageHits(ops, metrics, HitMatcher("")).empty());
}

TEST(PageHits, steps_go_round_the_page) {
    struct Row {
        int count, current, step, next;
    } rows[] = {
        {3, -1, 1, 0}, {3, -1, -1, 2}, {3, 0, 1, 1},   {3, 2, 1, 0},
        {3, 0, -1, 2}, {1, 0, 1, 0},   {0, -1, 1, -1}, {0, 0, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.count) + " " + std::to_string(r.current) + " " +
                     std::to_string(r.step));
        EXPECT_EQ(orb::find::StepHit(r.count, r.current, r.step), r.next);
    }
}

TEST(PageHits, a_hit_out_of_view_scrolls_to_one_step_below_the_top) {
    struct Row {
        const char* name;
        double y;
        int value, max, want;
    } rows[] = {
        // A viewport 2000 twips high at value 4 shows 1000..3000.
        {"in view", 1500, 4, 40, 4},
        {"last line in view", 2760, 4, 40, 4},
        {"below", 2800, 4, 40, 10},
        {"above", 500, 4, 40, 1},
        {"at the top of the page", 100, 4, 40, 0},
        {"past the end of the range", 9000, 4, 20, 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const HitBox box{0, r.y, 300, r.y + 240};
        EXPECT_EQ(orb::find::ScrollValueFor(box, r.value, 2000, r.max, 250), r.want);
    }
}

} // namespace
