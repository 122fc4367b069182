// SPDX-License-Identifier: GPL-3.0-or-later
// The page's text as a reader selects and copies it: what SDText set, in reading order, and
// where each character stands (round metrics: "X" 100 twips, lines 240, 20 columns).
#include "viewer/page/page_text.h"

#include <gtest/gtest.h>

#include "tests/viewer/page/page_fixture.h"

namespace orb::page {
namespace {

// Checks the text that a layout leaves for selecting and copying, and the geometry that ties each
// character to its place on the page. Lay fills the surface, Reading returns the text, and offsets
// into that text are what points, boxes, words, caret moves and fonts are converted to and from. A
// wrap adds no character to the text, while a line break of the topic reads as one "\n" and a tab
// as "\t".
TEST_F(Page, reads_the_words_as_the_page_sets_them) {
    const struct {
        const char* name;
        std::string text;
        std::string reads;
    } rows[] = {
        {"a wrapped line keeps its blank", "aaaaaaaaaaa bbbbbbbbbbbbbbb",
         "aaaaaaaaaaa bbbbbbbbbbbbbbb"},
        {"a word cut by the wrap is one word", "aaaa bbbbbbbbbbbbbbbbbbbb",
         "aaaa bbbbbbbbbbbbbbbbbbbb"},
        {"line breaks of the text", "a\r\n\r\nb", "a\n\nb"},
        {"the blanks a line start drops after a break", "x\r\n    bbbbbbbb cccccccccc",
         "x\nbbbbbbbb cccccccccc"},
        {"a blank a wrap dropped still parts two words", "aaaaaaaaaaaa<b> next",
         "aaaaaaaaaaaa next"},
        {"a tab", "name<ta>value", "name\tvalue"},
        {"a jump label's caption with its blank", "see <jt=Other topic,2>now",
         "see Other topic now"},
        {"a note label's caption", "<jn=Note,5>here", "Note here"},
        {"a caption split over lines, parts only labels show", "<jt=one two three four five six,2>",
         "one two three four five six"},
        {"a button's place is one blank", "a<jb=x,2>b<as=y,3>c", "a b c"},
        {"a literal block as it stands", "<l>if a < b\r\n  then<l>x", "if a < b\n  thenx"},
        {"raised and lowered text", "E=mc<th=2> and H<tl=2>O", "E=mc2 and H2O"},
        {"what a background colour wiped is gone", "gone\r\n<bc=255>kept", "kept"},
        {"tags alone read as nothing", "<b><i><u>", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Lay(r.text);
        EXPECT_EQ(pa.Reading().Text(), r.reads);
    }
}

// "abc def" on the first line, "ghi" on the second: characters 100 wide, lines 240 high.
class Places : public Page {
  protected:
    // The base SetUp must run first, because Lay needs the font, the temporary directory and the
    // topic's state pointer that it sets. The offsets used below rest on this text: "d" is 4, the
    // break 7, "g" 8 and the end 11.
    void SetUp() override {
        Page::SetUp();
        Lay("abc def\r\nghi");
        ASSERT_EQ(text().Text(), "abc def\nghi");
    }
    const PageText& text() const { return pa.Reading(); }
};

TEST_F(Places, a_point_gives_the_nearest_caret_offset) {
    // The middle of a character decides. "b" spans 100 to 200, so 140 gives 1 and 160 gives 2.
    // Points outside the page are drawn to the nearest line first and then to the nearest end on
    // it.
    const struct {
        const char* name;
        double x, y;
        std::size_t offset;
    } rows[] = {
        {"left half of a character: before it", 140, 100, 1},
        {"right half: after it", 160, 100, 2},
        {"past a line's end: before its break", 5000, 100, 7},
        {"left of the second line", -10, 300, 8},
        {"below the last line: on it", 150, 9999, 10},
        {"above the page: the first line", 40, -100, 0},
        {"past the last line's end", 5000, 300, 11},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(text().OffsetAt(r.x, r.y), r.offset);
    }
}

TEST_F(Places, boxes_and_characters) {
    EXPECT_EQ(text().CharBox(1), (TextBox{100, 0, 200, 240}));
    EXPECT_EQ(text().CharBox(9), (TextBox{100, 240, 200, 480}));
    // An offset past the end is no error: it gives a box without width behind the last character.
    EXPECT_EQ(text().CharBox(99), (TextBox{300, 240, 300, 480})); // after the last character
    // Across the line break: the first line's part (with a little room for its break) and the
    // second line's.
    EXPECT_EQ(text().Boxes(2, 10), (std::vector<TextBox>{{200, 0, 760, 240}, {0, 240, 200, 480}}));
    EXPECT_TRUE(text().Boxes(3, 3).empty());
    EXPECT_EQ(text().Slice(2, 10), "c def\ngh");
}

TEST_F(Places, words_lines_and_caret_moves) {
    // A blank or a line break counts as a word of its own, one character long.
    EXPECT_EQ(text().WordAt(5), (std::pair<std::size_t, std::size_t>{4, 7}));
    EXPECT_EQ(text().WordAt(3), (std::pair<std::size_t, std::size_t>{3, 4})); // the blank
    EXPECT_EQ(text().WordAt(7), (std::pair<std::size_t, std::size_t>{7, 8})); // the break
    // Up from the first line and Down from the last do not stay put but go to the start and end of
    // the text. The column is kept by position: 9 is the second character of its line, and so is
    // 1.
    const struct {
        const char* name;
        std::size_t from;
        CaretMove move;
        std::size_t to;
    } rows[] = {
        {"left", 1, CaretMove::Left, 0},
        {"left at the start stays", 0, CaretMove::Left, 0},
        {"right at the end stays", 11, CaretMove::Right, 11},
        {"up keeps the column", 9, CaretMove::Up, 1},
        {"down keeps the column", 2, CaretMove::Down, 10},
        {"up from the first line: its start", 2, CaretMove::Up, 0},
        {"down from the last line: the end", 9, CaretMove::Down, 11},
        {"line start", 10, CaretMove::LineStart, 8},
        {"line end stops before the break", 1, CaretMove::LineEnd, 7},
        {"word right", 1, CaretMove::WordRight, 4},
        {"word left", 6, CaretMove::WordLeft, 4},
        {"word left over the break", 8, CaretMove::WordLeft, 4},
        {"start", 9, CaretMove::Start, 0},
        {"end", 1, CaretMove::End, 11},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(MoveCaret(text(), r.from, r.move), r.to);
    }
}

// These words are shown by their labels and not drawn on the page, yet they can be pointed at and
// selected like drawn ones.
TEST_F(Page, a_caption_part_only_its_label_shows_has_the_label_place) {
    Lay("<jt=one two three four five six,2>");
    const PageText& t = pa.Reading();
    // "one two " on the first line, "three four five " on the second, under their labels.
    EXPECT_EQ(t.OffsetAt(40, 100), 0u);
    // "one two " has 8 characters with its blank, so the second label's text starts at offset 8.
    EXPECT_EQ(t.OffsetAt(40, 300), 8u);
    EXPECT_EQ(t.CharBox(8), (TextBox{0, 240, 100, 480}));
    EXPECT_EQ(t.Slice(t.LineStart(9), t.LineEnd(9)), "three four five ");
}

// The two ends may come in either order, as when a selection is dragged backwards; equal ends
// select nothing.
TEST(Selection, runs_from_the_lower_end_to_the_higher) {
    const Selection forward{2, 5}, backward{5, 2}, none{3, 3};
    EXPECT_EQ(forward.From(), 2u);
    EXPECT_EQ(forward.To(), 5u);
    EXPECT_EQ(backward.From(), 2u);
    EXPECT_EQ(backward.To(), 5u);
    EXPECT_FALSE(forward.Empty());
    EXPECT_TRUE(none.Empty());
}

// The stretches of one font a screen reader reads the page's look by: a gap reads in the
// font before it, and the padding after the text is no part of any.
TEST_F(Page, each_character_belongs_to_a_stretch_of_one_font) {
    // The second "<b>" ends bold, so the stretches are 0 to 6, 6 to 10 and 10 to 26. The tab at 16
    // and the break at 21 do not split the last one, because the font is the same on both sides.
    Lay("plain <b>bold<b> plain<ta>more\r\nnext");
    const PageText& t = pa.Reading();
    ASSERT_EQ(t.Text(), "plain bold plain\tmore\nnext");
    const struct {
        const char* name;
        std::size_t offset, from, to;
        bool bold;
    } rows[] = {
        {"before the bold", 2, 0, 6, false},
        {"the bold", 7, 6, 10, true},
        {"after it, the tab and the line break with it", 12, 10, 26, false},
        {"the tab", 16, 10, 26, false},
        {"the last character", 25, 10, 26, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // 99 lies outside the text, so a result that FontAt failed to write shows up.
        std::size_t from = 99, to = 99;
        const PageFont* f = t.FontAt(r.offset, from, to);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Bold, r.bold);
        EXPECT_EQ(from, r.from);
        EXPECT_EQ(to, r.to);
    }
    // The end of the text is a valid caret place but has no character, and so no font.
    std::size_t from = 0, to = 0;
    EXPECT_EQ(t.FontAt(t.Length(), from, to), nullptr);
}

} // namespace
} // namespace orb::page
