// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/vbstring.h"

#include <gtest/gtest.h>

namespace {

// Checks the number and string helpers: Val reads a number from the start of a text, CLng rounds
// to a 32-bit whole number with CLngFits telling whether it has room, and the string functions
// count characters from 1.
struct ValCase {
    const char* name;
    const char* text;
    double value;
};

TEST(Val, ReadsTheLeadingNumber) {
    // Reading ends at the first character that does not fit and keeps what came before: "&O78"
    // gives 7, as 8 is no octal digit, and "7e" stays 7 because no exponent digits follow.
    const ValCase cases[] = {
        {"plain", "42", 42},
        {"blanks_between_digits", "1 2", 12},
        {"tabs_and_line_feeds_skipped", "\t3\n4 ", 34},
        {"letters_read_as_zero", "abc", 0},
        {"empty", "", 0},
        {"stops_at_misfit", "12abc34", 12},
        {"sign_and_fraction", "-2.5x", -2.5},
        {"leading_plus", "+7", 7},
        {"exponent", "1.5e3", 1500},
        {"dangling_exponent_ignored", "7e", 7},
        {"hex_upper", "&HFF", 255},
        {"hex_lower", "&hff", 255},
        {"octal", "&o17", 15},
        {"octal_stops_at_8", "&O78", 7},
        {"trailing_comma_stops", "12,5", 12},
        {"lone_point", ".", 0},
        {"point_fraction", ".5", 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(text::Val(c.text), c.value);
    }
}

TEST(CLng, RoundsHalfToEvenAndReportsOverflow) {
    EXPECT_EQ(text::CLng(2.5), 2);
    EXPECT_EQ(text::CLng(3.5), 4);
    EXPECT_EQ(text::CLng(-2.5), -2);
    EXPECT_EQ(text::CLng(2.4999), 2);
    EXPECT_TRUE(text::CLngFits(2147483647.0));
    // The sum is 2147483648.5, above the largest value however it is rounded.
    EXPECT_FALSE(text::CLngFits(2147483647.5 + 1));
    EXPECT_TRUE(text::CLngFits(-2147483648.0));
    EXPECT_FALSE(text::CLngFits(-2147483649.0));
}

TEST(Strings, OneBasedHelpersClampOutOfRangeArguments) {
    EXPECT_EQ(text::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(text::Mid("abc", 5), "");
    EXPECT_EQ(text::Mid("abc", 2, 10), "bc");
    EXPECT_EQ(text::Left("abc", 5), "abc");
    EXPECT_EQ(text::Right("abc", 2), "bc");
    EXPECT_EQ(text::InStr("a-b-c", "-"), 2);
    // The search starts at character 3, but the answer still counts from the start of the text.
    EXPECT_EQ(text::InStr(3, "a-b-c", "-"), 4);
    EXPECT_EQ(text::InStr("abc", "x"), 0);
    EXPECT_EQ(text::Trim("  a b  "), "a b");
    EXPECT_EQ(text::RTrim("\tx  "), "\tx");
    EXPECT_EQ(text::LCase("-DB/Ünï"), "-db/Ünï"); // multi-byte characters stay whole
}

} // namespace
