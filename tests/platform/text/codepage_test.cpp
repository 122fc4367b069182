// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <iconv.h>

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
    EXPECT_EQ(text::utf8ToCp1252("a\xC0\xAF"
                                 "b"),
              "a??b"); // an overlong "/" is no "/"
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
        {"a slash written in two bytes",
         "a\xC0\xAF"
         "b",
         text::Unstorable{1, 0xC0, true}},
        {"an e acute written in three bytes", "x\xE0\x83\xA9", text::Unstorable{1, 0xE0, true}},
        {"a surrogate", "\xED\xA0\x80", text::Unstorable{0, 0xED, true}},
        {"past the last code point", "\xF4\x90\x80\x80", text::Unstorable{0, 0xF4, true}},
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

// The table against the system's own CP1252 converter: every byte it maps reads as the same
// character, and every such character is stored back as that byte. The five bytes the code
// page leaves unmapped read as the C1 control of their value, which is what keeps every byte
// of a stored text through a round trip.
TEST(CodePage, AgreesWithTheSystemsCp1252) {
    iconv_t toUnicode = ::iconv_open("UTF-32LE", "CP1252");
    ASSERT_NE(toUnicode, reinterpret_cast<iconv_t>(-1));
    int unmapped = 0;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        char in[1] = {static_cast<char>(b)};
        unsigned char out[4] = {};
        char* inp = in;
        char* outp = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = 4;
        const std::size_t done = ::iconv(toUnicode, &inp, &inLeft, &outp, &outLeft);
        const char32_t ours = text::cp1252ToUnicode(static_cast<unsigned char>(b));
        if (done == static_cast<std::size_t>(-1)) {
            ++unmapped;
            EXPECT_EQ(ours, static_cast<char32_t>(b));
            continue;
        }
        const char32_t theirs = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
                                char32_t(out[3]) << 24;
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(static_cast<unsigned char>(text::unicodeToCp1252(theirs)), b);
    }
    ::iconv_close(toUnicode);
    EXPECT_EQ(unmapped, 5);
}
