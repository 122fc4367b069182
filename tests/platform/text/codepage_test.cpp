// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <optional>

TEST(CodePage, RoundTripsEveryByteAndMapsTheHighRange) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(text::utf8ToCp1252(text::cp1252ToUtf8(all)), all);
    EXPECT_EQ(text::cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(text::cp1252ToUtf8("\xE9"), "\xC3\xA9");     // e acute
    EXPECT_EQ(text::utf8ToCp1252("\xE4\xB8\xAD"), "?");    // not in the code page
    EXPECT_EQ(text::utf8ToCp1252("a\xC3"), "a?");          // cut sequence
}

TEST(CodePage, FirstUnstorableFindsWhatWouldBecomeAQuestionMark) {
    struct Row {
        const char* name;
        std::string utf8;
        std::optional<text::Unstorable> expected;
    } rows[] = {
        {"every code page character, and a real question mark",
         text::cp1252ToUtf8("caf\xE9 \x80 \x9F ?"), std::nullopt},
        {"a character outside the code page", "ab\xE4\xB8\xAD", text::Unstorable{2, 0x4E2D, false}},
        {"a character beyond the basic plane", "\xF0\x9F\x99\x82",
         text::Unstorable{0, 0x1F642, false}},
        {"a sequence cut at the end", "a\xC3", text::Unstorable{1, 0xC3, true}},
        {"a Latin-1 byte that is not UTF-8", "caf\xE9 ok", text::Unstorable{3, 0xE9, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = text::FirstUnstorable(row.utf8);
        ASSERT_EQ(found.has_value(), row.expected.has_value());
        if (!found) continue;
        EXPECT_EQ(found->offset, row.expected->offset);
        EXPECT_EQ(found->codePoint, row.expected->codePoint);
        EXPECT_EQ(found->malformed, row.expected->malformed);
    }
}
