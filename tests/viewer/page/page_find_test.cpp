// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar's matching over the page's reading text.
#include "viewer/page/page_find.h"

#include <gtest/gtest.h>

namespace orb::page {
namespace {

// Checks the search over reading text and the label that counts its matches. Ranges run from the
// first character to one past the last, and the search goes on after the end of a match, so "aaaa"
// holds "aa" twice. Case folding covers accented single-byte letters too.
TEST(FindInText, EveryPlaceLetterCaseAside) {
    const struct {
        const char* name;
        std::string text, needle;
        std::vector<TextRange> found;
    } rows[] = {
        {"every place", "a cat, a Cat, a CAT", "cat", {{2, 5}, {9, 12}, {16, 19}}},
        {"accented capitals", "\xc9t\xe9 \xe9T\xc9", "\xe9t\xe9", {{0, 3}, {4, 7}}},
        {"the capitals among the signs", "\x8a\x8c\x8e\x9f", "\x9a\x9c\x9e\xff", {{0, 4}}},
        {"not overlapping", "aaaa", "aa", {{0, 2}, {2, 4}}},
        {"across a line end and a tab", "end\nnext\tto", "d\nnext\tt", {{2, 10}}},
        {"nothing to find", "abc", "", {}},
        {"longer than the text", "ab", "abc", {}},
        {"the multiplication sign is no capital", "\xd7", "\xf7", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FindInText(r.text, r.needle), r.found);
    }
    // The third argument makes case count, so "Cat" at 0 is passed over.
    EXPECT_EQ(FindInText("Cat cat", "cat", true), (std::vector<TextRange>{{4, 7}}));
}

// The first argument counts from 0, so 2 shows as 3. A total of 0 gives words instead.
TEST(MatchCount, SaysWhichOfHowMany) {
    EXPECT_EQ(MatchCount(2, 12), "3 of 12");
    EXPECT_EQ(MatchCount(0, 1), "1 of 1");
    EXPECT_EQ(MatchCount(0, 0), "No matches");
}

} // namespace
} // namespace orb::page
