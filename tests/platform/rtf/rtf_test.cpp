// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rtf/rtf.h"

#include <gtest/gtest.h>

namespace {

// Checks the RTF reader and writer on strings of Windows-1252 bytes. A table of small documents
// goes through both rtf::read and rtf::readText, which must give the same text, and further tests
// look at the formatted runs that read returns with it. The writer is checked by its exact output
// and by reading that output back. The last tests feed deep, long and cut-off documents.
struct TextCase {
    const char* name;
    std::string rtf;
    std::string text;
};

// By its name: as raw bytes it would show pointers, which make the test's name that CTest
// lists differ from run to run.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfText : public testing::TestWithParam<TextCase> {};

// The text alone is the same text, read without its runs.
TEST_P(RtfText, PlainTextAsTheEditorGivesIt) {
    EXPECT_EQ(rtf::read(GetParam().rtf).text, GetParam().text);
    EXPECT_EQ(rtf::readText(GetParam().rtf), GetParam().text);
}

const TextCase kTextCases[] = {
    {"paragraphs_end_in_crlf_last_one_kept_by_editor", "{\\rtf1 one\\par two\\par }", "one\r\ntwo"},
    {"text_after_last_par_is_kept", "{\\rtf1 one\\par two}", "one\r\ntwo"},
    {"empty_paragraph_before_the_final_one", "{\\rtf1 a\\par\\par }", "a\r\n"},
    {"line_is_a_break_not_the_final_mark", "{\\rtf1 a\\line}", "a\r\n"},
    {"raw_line_ends_are_not_text", "{\\rtf1 a\r\nb\nc}", "abc"},
    {"delimiting_space_is_eaten_second_is_text", "{\\rtf1\\b  x}", " x"},
    {"hex_escapes_give_single_bytes", "{\\rtf1 caf\\'e9 \\'80}", "caf\xe9 \x80"},
    {"escaped_specials", "{\\rtf1 \\\\ \\{ \\}}", "\\ { }"},
    {"nbsp_and_hyphens", "{\\rtf1 a\\~b\\-c\\_d}",
     "a\xa0"
     "bc-d"},
    {"unicode_skips_fallback", "{\\rtf1 \\u8364?x}", "\x80x"},
    {"unicode_negative_and_uc2", "{\\rtf1\\uc2 \\u-3999ab!}", "?!"},
    {"unicode_fallback_as_hex_escape", "{\\rtf1 \\u233\\'e9!}", "\xe9!"},
    {"fallback_ends_at_group_end", "{\\rtf1 {\\uc3\\u233}xyz}", "\xe9xyz"},
    {"surrogate_pair_is_one_question_mark", "{\\rtf1 \\u-10179?\\u-8704?.}", "?."},
    {"font_colour_style_tables_ignored",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
     "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}text}",
     "text"},
    {"starred_destinations_skipped", "{\\rtf1 a{\\*\\generator Riched20;}b{\\*\\x {y}}c}", "abc"},
    {"pict_and_binary_skipped", "{\\rtf1 a{\\pict\\bin4 {}\\}}b}", "ab"},
    {"field_result_kept_instruction_dropped",
     "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link"},
    {"tabs_and_typographic_words", "{\\rtf1 a\\tab b\\emdash\\lquote\\rquote\\bullet}",
     "a\tb\x97\x91\x92\x95"},
    {"text_after_closing_group_ignored", "{\\rtf1 a}junk", "a"},
    {"unterminated_group_keeps_text", "{\\rtf1 abc{\\b def", "abcdef"},
    {"backslash_newline_is_a_paragraph", "{\\rtf1 a\\\nb}", "a\r\nb"},
    {"tags_of_the_topic_language_pass_through", "{\\rtf1 <b>x<jt=Go,12>\\par}", "<b>x<jt=Go,12>"},
    {"not_rtf_is_plain_text_line_ends_normalised", "a\nb\r\nc\rd", "a\r\nb\r\nc\r\nd"},
    {"leading_blank_means_plain_text", " {\\rtf1 x}", " {\\rtf1 x}"},
};

// googletest takes only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, RtfText, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfRuns, CarryFontSizeStyleAndColour) {
    auto d =
        rtf::read("{\\rtf1\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                  "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue192;}"
                  "\\fs20 plain {\\b\\f0\\fs28 bold}\\i\\cf2 it\\plain x}");
    ASSERT_EQ(d.text, "plain boldit"
                      "x");
    ASSERT_EQ(d.runs.size(), 4u);
    EXPECT_EQ(d.runs[0].fontName, "Arial"); // \deff1 before any \f
    EXPECT_EQ(d.runs[0].halfPoints, 20);
    EXPECT_EQ(d.runs[0].length, 6u);
    EXPECT_EQ(d.runs[1].fontName, "Times New Roman");
    EXPECT_TRUE(d.runs[1].bold);
    EXPECT_EQ(d.runs[1].points(), 14.0);
    EXPECT_EQ(d.runs[1].start, 6u);
    EXPECT_FALSE(d.runs[2].bold); // the group's end restored the format
    EXPECT_TRUE(d.runs[2].italic);
    EXPECT_FALSE(d.runs[2].autoColour);
    // The empty first entry of the table is number 0, so \cf2 is the blue one; its 192 is 0xC0 and
    // sits in the high byte.
    EXPECT_EQ(d.runs[2].colour, 0xC00000u);
    EXPECT_TRUE(d.runs[3].autoColour);
    // \plain goes back to 24 half points, which is 12 points, not to the earlier \fs20.
    EXPECT_EQ(d.runs[3].halfPoints, 24);
    // Runs must join without gap or overlap: starts 0, 6, 10 and 12, lengths 6, 4, 2 and 1,
    // together 13 bytes.
    std::size_t covered = 0;
    for (const auto& r : d.runs) {
        EXPECT_EQ(r.start, covered);
        covered += r.length;
    }
    EXPECT_EQ(covered, d.text.size());
}

TEST(RtfRuns, OldStyleFontTableAndUnderlineForms) {
    // The fonts have no group of their own here, so the ";" alone ends an entry.
    auto d = rtf::read("{\\rtf1{\\fonttbl\\f0\\fnil Courier;\\f1\\fnil Sym\\'e9;}"
                       "\\f1\\uldb a\\ulnone b\\ul0 c}");
    ASSERT_EQ(d.text, "abc");
    ASSERT_EQ(d.runs.size(), 2u);
    EXPECT_EQ(d.runs[0].fontName, "Sym\xe9");
    EXPECT_TRUE(d.runs[0].underline);
    EXPECT_FALSE(d.runs[1].underline);
    EXPECT_EQ(d.runs[1].length, 2u);
}

TEST(RtfWrite, EscapesAndOneParPerLine) {
    std::string r = rtf::write("a\\{b}\r\n\xe9\tx\ny", "Arial", 10);
    EXPECT_TRUE(rtf::isRtf(r));
    EXPECT_NE(r.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"), std::string::npos);
    // A lone "\n" ends a paragraph as "\r\n" does, and the last line gets its \par too. The size
    // goes out in half points, 10 as \fs20.
    EXPECT_NE(r.find("\\fs20 a\\\\\\{b\\}\\par\r\n\\'e9\\tab x\\par\r\ny\\par\r\n}"),
              std::string::npos)
        << r;
}

TEST(RtfWrite, RoundTripsThroughTheReader) {
    // A break at the end must come back although the reader drops the final \par. Digits after a
    // break must not be taken for the number of \par, nor a leading space for a delimiter. The
    // length 8 carries the string past its zero byte.
    const std::string texts[] = {"",
                                 "one line",
                                 "a\r\nb",
                                 "trailing break\r\n",
                                 "\r\n\r\n",
                                 "  leading spaces\r\n\tand tab",
                                 "digits 123\r\n456 after break",
                                 "bytes \x80\x9f\xa0\xff and {braces} \\ <tags=1,2>",
                                 std::string("nul\0byte", 8)};
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        auto d = rtf::read(rtf::write(t, "Times New Roman", 12));
        EXPECT_EQ(d.text, t);
        for (const auto& run : d.runs) {
            EXPECT_EQ(run.fontName, "Times New Roman");
            EXPECT_EQ(run.halfPoints, 24);
        }
    }
}

TEST(RtfWrite, LoneLineEndsBecomeParagraphsAndFontNameCannotBreakTable) {
    auto d = rtf::read(rtf::write("a\rb\nc", "Bad;Name{", 9));
    EXPECT_EQ(d.text, "a\r\nb\r\nc");
    ASSERT_FALSE(d.runs.empty());
    // A ";" would end the table entry early, so it is left out, while "{" survives the trip.
    EXPECT_EQ(d.runs[0].fontName, "BadName{");
    EXPECT_EQ(d.runs[0].halfPoints, 18);
}

// Hostile input gives some text, never a crash; bench/hostile_bench.cpp measures that it
// stays quick.
TEST(RtfHostile, DeepNestingHugeNumbersAndTruncation) {
    // The closing braces match the opening ones, so "y" is back in the outer group and "z" comes
    // after its end.
    std::string deep =
        "{\\rtf1 " + std::string(200000, '{') + "x" + std::string(200000, '}') + "y}z";
    EXPECT_EQ(rtf::read(deep).text, "xy");

    EXPECT_EQ(rtf::read("{\\rtf1\\fs99999999999999999999 a\\u99999999999 b\\uc-5\\u65 c"
                        "\\bin99999999999}")
                  .text,
              "aAc"); // the huge \\u shows nothing but still takes its fallback "b"
    EXPECT_EQ(rtf::read("{\\rtf1 a\\").text, "a");
    EXPECT_EQ(rtf::read("{\\rtf1 a\\'").text, "a");
    EXPECT_EQ(rtf::read("{\\rtf1 a\\'4").text, "a\x04");
    EXPECT_EQ(rtf::read("{\\rtf1 }}}}x").text, "");
    // Counts as RTF even without a version number, since plain text would come back unchanged.
    EXPECT_EQ(rtf::read("{\\rtf").text, "");

    std::string manyFonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 20000; ++i)
        manyFonts += "{\\f" + std::to_string(i) + " F;}";
    manyFonts += "}" + std::string(100000, 'z') + "}";
    EXPECT_EQ(rtf::read(manyFonts).text.size(), 100000u);

    std::string longWord = "{\\rtf1\\" + std::string(100000, 'a') + "1 x}";
    EXPECT_EQ(rtf::read(longWord).text, "x");
}

TEST(RtfHostile, FormatChangesPerCharacterStillCoverTheText) {
    std::string s = "{\\rtf1 ";
    // Even steps switch bold off and odd ones on, so no two neighbours share a format and each
    // character is its own run.
    for (int i = 0; i < 5000; ++i)
        s += (i % 2 ? "\\b " : "\\b0 ") + std::string("c");
    auto d = rtf::read(s);
    ASSERT_EQ(d.text.size(), 5000u);
    EXPECT_EQ(d.runs.size(), 5000u);
}

} // namespace
