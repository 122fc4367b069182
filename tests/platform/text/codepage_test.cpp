#include "platform/text/codepage.h"

#include <gtest/gtest.h>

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
