// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/tags.h"

#include <gtest/gtest.h>

namespace orb::page {
namespace {

// Feeds single tags to ReadTag and checks the kind and two arguments it gives back, then the
// helpers that turn those into colours, JIDs, link tags and shown text, and last the search for
// the end of a literal block. Most tests walk a table of rows, with SCOPED_TRACE naming the row
// that failed. The TagArgs passed to ReadTag is both input and output: it holds the arguments of
// the tag before and is updated by the call, so the order of calls matters where one object is
// used twice.
TEST(TagReader, names_are_three_characters_lower_cased) {
    const struct {
        const char* text;
        TagKind kind;
    } rows[] = {
        {"<b>", TagKind::Bold},         {"<B>", TagKind::Bold},      {"</b>", TagKind::Other},
        {"<b >", TagKind::Other},       {"<bold>", TagKind::Other},  {"<bcolour=1>", TagKind::Bc},
        {"<JT=a,1>", TagKind::Jt},      {"<L>", TagKind::Literal},   {"<l >", TagKind::Other},
        {"<hl whatever>", TagKind::Hl}, {"<>", TagKind::Other},      {"<qv=pdf,3>", TagKind::Qv},
        {"<Tn>", TagKind::Tn},          {"<u>", TagKind::Underline}, {"<xyz>", TagKind::Other},
    };
    // The three characters include the opening bracket: "<bcolour=1>" is looked up as "<bc", while
    // "<b >" gives "<b ", which differs from "<b>" and so is Other.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        TagArgs kept;
        EXPECT_EQ(ReadTag(r.text, kept).Kind, r.kind);
    }
}

TEST(TagReader, arguments_split_at_first_equals_and_first_comma) {
    const struct {
        const char* name;
        const char* text;
        const char* arg1;
        const char* arg2;
    } rows[] = {
        {"both", "<jt=Next page,12>", "Next page", "12"},
        {"comma ends the caption", "<jt=a,b,c>", "a", "b,c"},
        {"later equals belong to the argument", "<fd=Ti=mes,12>", "Ti=mes", "12"},
        {"blanks kept", "<fd= Arial , 12 >", " Arial ", " 12 "},
        {"no comma", "<fc=255>", "255", "old2"},
        {"no equals", "<jt,5>", "old1", "5"},
        {"empty argument keeps the old one", "<jt=,5>", "old1", "5"},
        {"empty second keeps the old one", "<jt=x,>", "x", "old2"},
        {"comma before equals", "<sp,a=b>", "old1", "a=b"},
        {"no arguments", "<b>", "old1", "old2"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Both arguments start out filled, so a part the tag leaves out or leaves empty shows as
        // old1 or old2. In "<sp,a=b>" the comma comes first: the equals sign after it belongs to
        // the second argument and the first stays old1.
        TagArgs kept{"old1", "old2"};
        const Tag t = ReadTag(r.text, kept);
        EXPECT_EQ(t.Args.Arg1, r.arg1);
        EXPECT_EQ(t.Args.Arg2, r.arg2);
        // The caller's copy must match what was returned, or the next tag would inherit stale
        // arguments.
        EXPECT_EQ(t.Args, kept);
    }
}

TEST(TagReader, arguments_carry_from_tag_to_tag) {
    TagArgs kept;
    ReadTag("<qv=pdf,17>", kept);
    // This tag has no comma, so its second argument is still the 17 of the tag before, and the
    // link leads there.
    const Tag t = ReadTag("<jt=Caption>", kept);
    EXPECT_EQ(t.Args.Arg1, "Caption");
    EXPECT_EQ(LinkTag(t.Kind, t.Args), "17");
}

TEST(TagReader, colour_arguments) {
    const struct {
        const char* arg;
        std::optional<std::uint32_t> colour;
    } rows[] = {
        {"255", 255u},
        {"&HFF", 255u},
        {"&hff0000", 0xFF0000u},
        {" 12abc", 12u},
        {"none", 0u},
        {"16777215", 0xFFFFFFu},
        {"254.5", 254u}, // ties to even
        {"16777216", std::nullopt},
        {"-1", std::nullopt},
        {"&H80000005", 0x80000005u},
        {"-2147483643", 0x80000005u}, // the same system colour in its signed form
        {"&H80000018", 0x80000018u},
        {"&H80000019", std::nullopt},
        {"1e30", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.arg);
        // An empty optional means the number is no colour: 16777216 is one above 0xFFFFFF. System
        // colours are accepted up to 0x80000018, also in signed form: -2147483643 + 4294967296 is
        // 0x80000005.
        EXPECT_EQ(ColourArg(r.arg), r.colour);
    }
}

TEST(TagReader, jid_text_reads_back_to_the_same_value) {
    const struct {
        const char* arg;
        const char* text;
    } rows[] = {
        {"12", "12"},     {"  12 x", "12"},
        {"&HC", "12"},    {"x12", "0"},
        {"", "0"},        {"-3", "-3"},
        {"12.5", "12.5"}, {"1e20", "1E+20"},
        {"-0", "0"},      {"4294967296", "4294967296"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.arg);
        // The number at the start counts and what follows is dropped; with none there the text is
        // "0". 4294967296 shows that values past 32 bits do not wrap.
        EXPECT_EQ(JidText(r.arg), r.text);
    }
}

TEST(TagReader, link_tags_and_pieces) {
    EXPECT_EQ(LinkTag(TagKind::Qv, {"html", "5"}), "html5");
    EXPECT_EQ(LinkTag(TagKind::Jb, {"any", " 7x"}), "7");
    EXPECT_EQ(LinkTag(TagKind::Bold, {"a", "1"}), "");
    EXPECT_EQ(TagPiece(TagKind::Jn, {"See", "1"}), "See ");
    EXPECT_EQ(TagPiece(TagKind::As, {"", "1"}), "X   ");
    EXPECT_EQ(TagPiece(TagKind::Th, {"up", ""}), "");
}

TEST(TagReader, literal_blocks) {
    const struct {
        const char* text;
        long gt; // the opening tag's ">"
        bool closed;
        const char* literal;
        long resume;
    } rows[] = {
        {"<l><b><l>rest", 3, true, "<b>", 10}, {"<l>a<l>", 3, true, "a", 8},
        {"<l><l>x<l>", 3, true, "<l>x", 11}, // the second "<l>" is skipped
        {"<L>abc<L>", 3, false, "", 5},      // a capital L never closes
        {"x<l>never", 4, false, "", 6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        // Positions count from 1: in "<l><b><l>rest" the first ">" is 3 and reading resumes at 10,
        // the "r". An unclosed block resumes at gt + 2 with an empty text.
        const LiteralBlock b = FindLiteral(r.text, r.gt);
        EXPECT_EQ(b.Closed, r.closed);
        EXPECT_EQ(b.Text, r.literal);
        EXPECT_EQ(b.Resume, r.resume);
    }
}

} // namespace
} // namespace orb::page
