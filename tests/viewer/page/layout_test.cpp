// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "platform/text/vbstring.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "tests/viewer/page/page_fixture.h"

namespace orb::page {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Lays out small topics with SDText through the fixture's Lay and checks what it leaves behind:
// drawing operations on the recording surface, loaded link controls, messages, scroll range,
// timers and busy flags. The surface, controls and viewer state live as long as one test, so a
// second Lay in the same test shows what carries over and what is cleared. Expected positions are
// in twips and follow from the round metrics, 100 a column and 240 a line in Arial 10. The last
// tests call the editor's line counting and the cached font tables directly, without a page.
TEST_F(Page, wraps_by_counting_columns) {
    // At 1700 twips B is 20 columns. "aaaaaaaaa " uses 10 and leaves 10, so the b's are cut after
    // ten; one more "a" leaves 9 and the whole word moves down. At 1000 twips B is 13. In the row
    // with leading spaces 4 + 8 + 1 = 13 columns are used and 7 are left; if the four dropped
    // blanks did not count, 11 would be left and the ten c's would stay on that line.
    const struct {
        const char* name;
        double width;
        std::string text;
        Lines lines;
    } rows[] = {
        {"word after fewer than 10 columns goes to the next line",
         1700,
         "aaaaaaaaaaa bbbbbbbbbbbbbbb",
         {"aaaaaaaaaaa", "bbbbbbbbbbbbbbb"}},
        {"word after exactly 9 columns left goes to the next line",
         1700,
         "aaaaaaaaaa bbbbbbbbbbbbbbb",
         {"aaaaaaaaaa", "bbbbbbbbbbbbbbb"}},
        {"word with 10 or more columns left is cut",
         1700,
         "aaaa bbbbbbbbbbbbbbbbbbbb",
         {"aaaa bbbbbbbbbbbbbbb", "bbbbb"}},
        {"word with exactly 10 columns left is cut",
         1700,
         "aaaaaaaaa bbbbbbbbbbbbbbb",
         {"aaaaaaaaa bbbbbbbbbb", "bbbbb"}},
        {"word longer than B is cut every B characters",
         1000,
         std::string(30, 'x'),
         {std::string(13, 'x'), std::string(13, 'x'), "xxxx"}},
        {"no empty line when CR LF follows the end of a line",
         1700,
         "12345678901234567890\r\nnext",
         {"12345678901234567890", "next"}},
        {"leading spaces dropped but counted",
         1700,
         "x\r\n    bbbbbbbb cccccccccc",
         {"x", "bbbbbbbb", "cccccccccc"}},
        {"line breaks only", 1700, "\r\n\r\n", {}},
        {"last character after a line break", 1700, "a\r\nb", {"a", "b"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Lay(r.text, r.width);
        EXPECT_EQ(Drawn(), r.lines);
        EXPECT_EQ(st.gCharWidth, 100);
    }
}

// The four blanks after the break neither appear in the piece nor push it right: X is 0 although
// those columns count for wrapping. Y is 240 because the line is the second one.
TEST_F(Page, line_start_drops_leading_spaces_and_draws_at_the_left_edge) {
    Lay("x\r\n    bbbbbbbb cccccccccc");
    const auto ops = TextOps();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[1].Text, "bbbbbbbb ");
    EXPECT_EQ(ops[1].X, 0);
    EXPECT_EQ(ops[1].Y, 240);
}

// A topic whose only text is its last character, right behind a tag, must still give one piece
// carrying the tag's font. RTrim is needed because the piece can end in padding blanks.
TEST_F(Page, last_character_after_a_tag_is_drawn_in_its_attributes) {
    Lay("<b>x");
    const auto ops = TextOps();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(text::RTrim(ops[0].Text), "x");
    EXPECT_TRUE(ops[0].Font.Bold);
}

// Each tag ends the current piece, so the nine letters come out as nine operations and the index
// picks the letter: 0 is "a", 8 is "i". "<tn>" puts back the topic's own font and colour 0
// together.
TEST_F(Page, attributes_and_colours) {
    Lay("a<B>b</b>c<b>d<i>e<u>f<fd=Times,12>g<fc=&HFF0000>h<tn>i");
    const auto ops = TextOps();
    ASSERT_EQ(ops.size(), 9u);
    EXPECT_FALSE(ops[0].Font.Bold);
    EXPECT_TRUE(ops[1].Font.Bold);  // "b"
    EXPECT_TRUE(ops[2].Font.Bold);  // "</b>" does nothing
    EXPECT_FALSE(ops[3].Font.Bold); // second "<b>" ends bold
    EXPECT_TRUE(ops[4].Font.Italic);
    EXPECT_TRUE(ops[5].Font.Underline);
    EXPECT_EQ(ops[6].Font.Name, "Times");
    EXPECT_EQ(ops[6].Font.Size, 12);
    EXPECT_EQ(ops[7].Colour, 0xFF0000u);
    EXPECT_EQ(ops[8].Font, (PageFont{"Arial", 10}));
    EXPECT_EQ(ops[8].Colour, 0u);
}

// The second layout gives neither colour nor font, so whatever it shows comes from the first. 255
// is still in force, while bold has gone back to the default.
TEST_F(Page, text_colour_carries_into_the_next_topic_and_the_font_does_not) {
    Lay("<fc=255><b>red");
    Lay("next");
    const auto ops = TextOps();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].Colour, 255u);
    EXPECT_FALSE(ops[0].Font.Bold);
}

// The tag works where a line has no text yet. It then becomes a Clear operation at the front of
// the list, and what was drawn earlier is lost.
TEST_F(Page, background_only_at_the_left_edge_and_it_erases_the_page) {
    Lay("<bc=65535>yellow");
    EXPECT_EQ(pa.BackColor(), 65535u);
    ASSERT_FALSE(pa.Ops().empty());
    EXPECT_EQ(pa.Ops().front().Op, PageOp::Kind::Clear);
    EXPECT_EQ(pa.Ops().front().Colour, 65535u);

    // In mid-line the tag is swallowed without effect: the colour stays 65535 from the layout
    // before, and the text on both sides joins into one line.
    Lay("mid<bc=255>line");
    EXPECT_EQ(pa.BackColor(), 65535u);
    EXPECT_EQ(Drawn(), Lines{"midline"});

    // At the start of the second line the tag counts again and wipes "gone" from the first. The
    // jump label created after it takes the new colour as its own background, so it blends into
    // the page.
    Lay("gone\r\n<bc=255><jt=A,1>kept");
    EXPECT_EQ(pa.BackColor(), 255u);
    EXPECT_EQ(Drawn(), (Lines{"A kept"}));
    EXPECT_EQ(frm.At(LinkArray::lblJT, 1)->Props.BackColor, 255u);
}

TEST_F(Page, rule_tab_raised_and_lowered_text) {
    // Three lines at Y 0, 240 and 480: a rule after two characters, a tab, then raised and lowered
    // text.
    Lay("ab<hl>\r\nab<ta>c\r\nab<th=Q>c<tl=q>d");
    std::vector<PageOp> rules;
    for (const auto& op : pa.Ops())
        if (op.Op == PageOp::Kind::Rule) rules.push_back(op);
    ASSERT_EQ(rules.size(), 1u);
    // The rule starts where the text stopped, 2 characters * 100 = 200, and runs level to the page
    // width of 1700.
    EXPECT_EQ(rules[0].X, 200);
    EXPECT_EQ(rules[0].X2, 1700);
    EXPECT_EQ(rules[0].Y, rules[0].Y2);
    EXPECT_EQ(rules[0].Colour, 0x80000008u);

    // Returns the first piece with that text, so "c" means the one after the tab on the second
    // line and not the later "c" on the third. When there is no match it records a failure and
    // returns an empty operation, which lets the checks after it still run.
    auto find = [&](const std::string& text) {
        for (const auto& op : TextOps())
            if (text::RTrim(op.Text) == text) return op;
        ADD_FAILURE() << text;
        return PageOp{};
    };
    EXPECT_EQ(find("c").X, 1400);     // next print zone: 14 columns
    // The line is 240 high, so the shift is 240 / 4 = 60, up for "Q" and down for "q". Both still
    // take their width on the line: Q at 200, c at 300, q at 400, d at 500, and "d" is back on the
    // line's own Y.
    EXPECT_EQ(find("Q").Y, 480 - 60); // a quarter of the height of "l"
    EXPECT_EQ(find("Q").X, 200);
    EXPECT_EQ(find("q").Y, 480 + 60);
    EXPECT_EQ(find("d").X, 500);
    EXPECT_EQ(find("d").Y, 480);
}

TEST_F(Page, raised_text_does_not_count_columns) {
    // Counted, the ten raised columns would cut "bbbbbbb"; uncounted the lines are those of
    // the text without the tag. The raised text sits on its own Y, above the first line.
    Lay("aaaa <th=RRRRRRRRRR>bbbbbbb cccccccc dddd");
    // "aaaa bbbbbbb " uses 13 of 20 columns, which leaves 7, so "cccccccc" moves down. Drawn sorts
    // by Y, so the raised text comes first although it was set in mid-line.
    EXPECT_EQ(Drawn(), (Lines{"RRRRRRRRRR", "aaaa bbbbbbb", "cccccccc dddd"}));
}

TEST_F(Page, literal_blocks) {
    // Between the two "<l>" tags "<b>" is plain text and the blanks at the line start are kept.
    // The closing "<l>" ends the block without a break, so "y" follows "x" directly.
    Lay("<l><b>\r\n  x<l>y");
    EXPECT_EQ(Drawn(), (Lines{"<b>", "  xy"}));
    for (const auto& op : TextOps())
        EXPECT_FALSE(op.Font.Bold);
    EXPECT_TRUE(frm.messages.empty());

    // A block left open gives one message without an icon, not the critical report of a failed
    // layout, and the file timer runs again afterwards.
    Lay("a<l>bc");
    ASSERT_EQ(frm.messages.size(), 1u);
    EXPECT_EQ(frm.messages[0].Text, "Missing <l>");
    EXPECT_EQ(frm.messages[0].Icon, MsgIcon::None);
    EXPECT_TRUE(frm.fileScan);

    // A thousand blocks opened with a capital L, which never closes one: one message for the
    // layout, not a thousand modal boxes in a row.
    frm.messages.clear();
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += "<L>x ";
    Lay(many);
    EXPECT_EQ(frm.messages.size(), 1u);
    EXPECT_FALSE(Drawn().empty()); // and the layout went on
}

TEST_F(Page, link_controls_take_place_tag_and_label_settings) {
    // One tag for each of the six link arrays, with the font changed first so that the labels must
    // take it over. Index 0 of an array is its hidden template, so the first loaded control has
    // index 1.
    Lay("<fd=Times,12><jt=A ,1><jn=B,2><jb=x,3><as=y,4><qv=html,5><sp=p,6>z");
    const auto jt = frm.Loaded(LinkArray::lblJT);
    ASSERT_EQ(jt.size(), 1u);
    EXPECT_EQ(jt[0].second, (LinkElement{0, 0, "1", "A", 0x80000005u, "Times", 12, true}));
    const auto jn = frm.Loaded(LinkArray::lblJN);
    ASSERT_EQ(jn.size(), 1u);
    EXPECT_EQ(jn[0].second.Caption, "B "); // keeps the piece's space
    // Three characters at 120 twips each. The caption "A " has its own blank and one more follows
    // it as the piece's space; the jump label drops them from its caption, while the note label
    // keeps one.
    EXPECT_EQ(jn[0].second.Left, 360);     // after "A  " in Times 12
    // Times 12: 120 twips a column. After "A  B " and two "X   " fewer than 10 of the 20
    // columns remain, so the quick-view button starts the second line (288 twips down).
    const struct {
        // "A  B " is 5 columns, 5 * 120 = 600. A button takes 4 columns, so the next stands at 600
        // + 480 = 1080, and the picture on the second line at 480.
        LinkArray a;
        const char* tag;
        double left, top;
    } buttons[] = {
        {LinkArray::butJB, "3", 600, 0},
        {LinkArray::butAS, "4", 1080, 0},
        {LinkArray::butQV, "html5", 0, 288},
        {LinkArray::imgJP, "6", 480, 288},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(ArrayName(b.a));
        const auto loaded = frm.Loaded(b.a);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].first, 1);
        EXPECT_EQ(loaded[0].second, (LinkElement{b.left, b.top, b.tag, "", 0, "", 0, true}));
    }
    // The counters hold the highest index in use, so the template is not counted here, unlike in
    // Count.
    EXPECT_EQ((frm.Counter), (std::array<std::int32_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(frm.At(LinkArray::lblJT, 0)->Props.Visible); // the template stays hidden
}

// Count includes the template: two labels give 3, one gives 2, and an array without links goes
// back to 1. Its counter must return to 0 as well, or the next link would get a wrong index.
TEST_F(Page, next_layout_unloads_the_previous_links) {
    Lay("<jt=A,1><jt=B,2><jb=x,3>");
    ASSERT_EQ(frm.Count(LinkArray::lblJT), 3);
    Lay("<jt=C,9>");
    EXPECT_EQ(frm.Count(LinkArray::lblJT), 2);
    EXPECT_EQ(frm.Count(LinkArray::butJB), 1);
    EXPECT_EQ(frm.Loaded(LinkArray::lblJT)[0].second.Tag, "9");
    EXPECT_EQ(frm.Counter[Slot(LinkArray::butJB)], 0);
}

// A caption too long for its line becomes several labels, one line height of 240 apart. They
// repeat the tag, so each part leads to the same target.
TEST_F(Page, long_caption_splits_into_labels_sharing_one_tag) {
    Lay("<jt=one two three four five six,7>");
    const auto jt = frm.Loaded(LinkArray::lblJT);
    ASSERT_EQ(jt.size(), 3u);
    const struct {
        const char* caption;
        double top;
    } want[] = {{"one two", 0}, {"three four five", 240}, {"six", 480}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(jt[i].second.Caption, want[i].caption);
        EXPECT_EQ(jt[i].second.Left, 0);
        EXPECT_EQ(jt[i].second.Top, want[i].top);
        EXPECT_EQ(jt[i].second.Tag, "7");
    }
    // Only the last line's words lie under their label on the page.
    EXPECT_EQ(Drawn(), Lines{"six"});

    Lay("<jn=one two three four five six,8>");
    const auto jn = frm.Loaded(LinkArray::lblJN);
    ASSERT_EQ(jn.size(), 3u);
    // Note labels split at the same places but keep the blank that ends each part.
    EXPECT_EQ(jn[0].second.Caption, "one two ");
    EXPECT_EQ(jn[1].second.Caption, "three four five ");
    EXPECT_EQ(jn[2].second.Caption, "six ");
}

// The 20 columns of a fresh line: a caption of exactly 20 characters fits and stays one
// label; of 21 it is split at its spaces.
TEST_F(Page, a_caption_that_exactly_fits_its_line_stays_whole) {
    // 5 + 1 + 5 + 1 + 5 + 1 + 2 = 20 characters in the first row, exactly B; the second row has
    // one more.
    const struct {
        std::string caption;
        std::vector<std::string> labels;
    } rows[] = {
        {"aaaaa bbbbb ccccc dd", {"aaaaa bbbbb ccccc dd"}},
        // Fewer than 10 columns left after the second word: it starts the next line.
        {"aaaaa bbbbb ccccc ddd", {"aaaaa", "bbbbb ccccc ddd"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        Lay("<jt=" + r.caption + ",7>");
        std::vector<std::string> labels;
        for (const auto& [index, e] : frm.Loaded(LinkArray::lblJT))
            labels.push_back(e.Caption);
        EXPECT_EQ(labels, r.labels);
    }
}

// After eight letters 12 columns are left. Plain text would cut the 16-letter word there, but a
// caption word moves down whole. The label already loaded at 8 * 100 = 800 stays with an empty
// caption, and a second label carries the word.
TEST_F(Page, first_label_is_empty_when_the_first_word_does_not_fit) {
    Lay("abcdefgh<jt=wordwordwordword,5>");
    const auto jt = frm.Loaded(LinkArray::lblJT);
    ASSERT_EQ(jt.size(), 2u);
    EXPECT_EQ(jt[0].second.Caption, "");
    EXPECT_EQ(jt[0].second.Left, 800);
    EXPECT_EQ(jt[1].second.Caption, "wordwordwordword");
    EXPECT_EQ(jt[1].second.Top, 240);
}

// A picture's bytes pass through gTopicText, where GetTopic puts them for gJID, and then through a
// file in gTmpDir. Both variables keep the values of the last picture.
TEST_F(Page, pictures_go_through_the_temporary_file) {
    topic.objects = {{6, "GIF89a-six"}, {7, "GIF89a-seven"}};
    Lay("a<sp=x,6>b<sp=x,7>");
    const auto jp = frm.Loaded(LinkArray::imgJP);
    ASSERT_EQ(jp.size(), 2u);
    EXPECT_EQ(jp[0].second.Left, 100);
    EXPECT_EQ(jp[1].second.Left, 200); // a picture takes no room in the text flow
    // The 42 matches the seconds of the fixture's fixed clock, 12:34:42.
    const std::string file = dir.file("orb42.tmp");
    EXPECT_EQ(frm.At(LinkArray::imgJP, 2)->Picture, file);
    EXPECT_EQ(st.gJID, 7);
    EXPECT_EQ(st.gTopicText, "GIF89a-seven");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "GIF89a-seven");
    // Readable and writable by the owner alone, since the file holds content from the topic.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// The page reaches down to its lowest drawn line and the scroll range ends where that line is
// wholly in view, however many lines the editor, which wraps by measuring, counts: more than
// the page draws (a wide letter on a narrow margin) or fewer (narrow letters, a wide margin).
TEST_F(Page, the_scroll_range_ends_at_the_last_drawn_line) {
    std::string paragraphs;
    for (int i = 1; i <= 100; ++i)
        paragraphs += "Paragraph " + std::to_string(i) + " runs on for a while.\r\n";
    const std::string text = paragraphs + "THE END";
    // An editorMargin of 0 makes Lay use the width less 250. editorCountsMore states which side of
    // the page's own height the editor's count must fall on, so that a row cannot quietly stop
    // testing its case.
    const struct {
        const char* name;
        std::string text;
        double width, viewportHeight, editorMargin;
        bool editorCountsMore;
    } rows[] = {
        {"editor counts fewer: one long line", "one line", 1700, 3195, 100000, false},
        {"editor counts more: a final line break", "one line\r\n", 1700, 3195, 0, true},
        {"editor counts fewer: wide margin", text, 1700, 3195, 100000, false},
        {"editor counts fewer: short viewport", text, 1700, 1000, 100000, false},
        {"editor counts more: narrow margin", text, 5055, 3195, 900, true},
        {"editor counts more: tall viewport", text, 5055, 60000, 900, true},
        {"the page fits the viewport", "a\r\nb\r\nc", 1700, 3195, 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        frm.viewportScaleHeight = r.viewportHeight;
        Lay(r.text, r.width, r.editorMargin);
        // Bottom edge of the last piece with visible text. Pieces of blanks are passed over,
        // because padding must not lengthen the page.
        double last = 0;
        for (const auto& op : pa.Ops())
            if (op.Op == PageOp::Kind::Text && text::Trim(op.Text) != "") last = op.Y2;
        ASSERT_GT(last, 0);
        const std::int32_t lines = topic.GetLineFromChar(static_cast<std::int64_t>(r.text.size()));
        // GetLineFromChar counts from 0. "one line" gives 0, and 0 is not above 240; with a final
        // break it gives 1, and 300 is above 240.
        EXPECT_EQ(lines * 300 > last, r.editorCountsMore) << lines << " lines";
        EXPECT_EQ(pa.Height(), std::ceil(last));
        // One scroll step is 250 twips, rounded up so that the end is reached. With last at 3600
        // and a viewport of 3195, 405 / 250 gives 2 steps: the bottom then stands at 3100, in
        // view, while one step would leave it at 3350.
        const std::int32_t expected =
            last <= r.viewportHeight
                ? 0
                : static_cast<std::int32_t>(std::ceil((last - r.viewportHeight) / 250));
        EXPECT_EQ(frm.scrollMax, expected);
        // At the end of the range the last line is wholly in view, one step less cuts it.
        const double top = -250.0 * frm.scrollMax;
        EXPECT_LE(top + last, r.viewportHeight);
        if (frm.scrollMax > 0) {
            EXPECT_GT(top + 250 + last, r.viewportHeight);
        }
    }
    EXPECT_EQ(pa.Width(), 1700);
    EXPECT_TRUE(pa.Visible());
}

// The scan and resize flags are set beforehand, so the checks prove that the layout itself cleared
// them.
TEST_F(Page, finish_restores_timers_pointers_and_flags) {
    frm.textScan = true;
    st.gResizePending = orb::state::True;
    Lay("text");
    EXPECT_TRUE(frm.fileScan);
    EXPECT_FALSE(frm.textScan);
    EXPECT_EQ(frm.mousePointer, kPointerDefault);
    EXPECT_EQ(frm.screenPointer, kPointerDefault);
    EXPECT_EQ(st.gLayoutBusy, state::False);
    EXPECT_EQ(st.gResizePending, state::False);
}

// Blanks alone end the layout before the old page is wiped, so its text and its label stay.
// Timers, pointer and busy flag are restored all the same, but the pending resize stays set
// because that belongs to the finish step.
TEST_F(Page, spaces_only_topic_keeps_the_old_page) {
    Lay("<jt=old,1>page");
    const auto ops = pa.Ops();
    frm.textScan = true;
    st.gResizePending = orb::state::True;
    Lay("     ");
    EXPECT_EQ(pa.Ops().size(), ops.size());
    EXPECT_EQ(Drawn(), Lines{"old page"});
    EXPECT_EQ(frm.Count(LinkArray::lblJT), 2);
    EXPECT_TRUE(frm.fileScan);
    EXPECT_FALSE(frm.textScan);
    EXPECT_EQ(st.gLayoutBusy, state::False);
    EXPECT_EQ(st.gResizePending, state::True); // no Finish
    EXPECT_EQ(frm.mousePointer, kPointerDefault);
}

// The busy flag is set by the test and must still be set afterwards: a layout that never starts
// may not clear a flag it did not raise.
TEST_F(Page, hidden_viewport_draws_nothing) {
    Lay("before");
    frm.viewportVisible = false;
    st.gLayoutBusy = orb::state::True;
    Lay("after");
    EXPECT_EQ(Drawn(), Lines{"before"});
    EXPECT_TRUE(frm.fileScan);
    EXPECT_EQ(st.gLayoutBusy, state::True);
}

// A topic that draws many small pieces and links from little text: its page would cost many
// times the text, so it is refused whole, with the reason and without a retry, while the
// same amount of ordinary text is laid out.
TEST_F(Page, a_page_that_would_cost_far_more_than_its_text_is_refused) {
    leastBudget = 1 << 20;
    // Each "x<b>" draws at least one piece, so this many units need twice the budget for their
    // PageOps alone.
    const std::size_t pieces = 2 * leastBudget / sizeof(PageOp);
    const struct {
        const char* name;
        std::string unit;
        bool refused;
    } rows[] = {
        {"a bold switch between every two characters", "x<b>", true},
        {"a jump label for every twelve characters", "<jt=a b,1>x ", true},
        {"words", "word ", false},
    };
    // With a database open, an ordinary failure would reload and try again, so zero reloads below
    // shows that the refusal takes another path.
    OpenDatabase();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        frm.messages.clear();
        std::string text;
        for (std::size_t i = 0; i < pieces; ++i)
            text += r.unit;
        Lay(text, 200000);
        if (!r.refused) {
            EXPECT_TRUE(frm.messages.empty());
            EXPECT_GT(TextOps().size(), 1u);
            continue;
        }
        ASSERT_EQ(frm.messages.size(), 1u);
        EXPECT_EQ(frm.messages[0].Text, kTopicTooLarge);
        EXPECT_EQ(frm.messages[0].Icon, MsgIcon::Critical);
        EXPECT_EQ(topic.reloads, 0);
        EXPECT_TRUE(TextOps().empty());
        // Count 1 means that just the hidden template is left: labels loaded before the budget ran
        // out have been unloaded again.
        for (LinkArray a : kLinkArrays)
            EXPECT_EQ(frm.Count(a), 1);
        EXPECT_EQ(frm.scrollMax, 0);
        EXPECT_TRUE(frm.fileScan);
        EXPECT_EQ(st.gLayoutBusy, state::False);
    }
}

// Fixed head of the failure message. The excerpt from the topic and five dots follow it.
constexpr const char* kReport =
    "This Topic contains severe errors and cannot be displayed correctly.\r\n"
    "Contact the vendor of this .hdb file to correct the error.\r\n\r\n"
    "The Error starts at :\r\n";

TEST_F(Page, failures_retry_once_with_a_reload_then_report_once) {
    // The excerpt runs from the failing tag to the 20th column of its line, filled up with blanks.
    // After "ok" that is 18 characters; for the tag at the start of the second line it is 20.
    const struct {
        const char* name;
        const char* text;
        const char* where;
    } rows[] = {
        {"colour", "ok<fc=16777216>rest", "<fc=16777216>rest "},
        {"system colour out of range", "ok\r\n<bc=&H80000019>", "<bc=&H80000019>     "},
        {"font size", "ok<fd=Arial,5000>", "<fd=Arial,5000>   "},
        {"no closing >", "ok<b", "<b                "},
        {"picture JID overflow", "ok<sp=x,99999999999>", "<sp=x,99999999999>"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        frm.messages.clear();
        topic.reloads = 0;
        // Without an open database a failure is neither retried nor reported, so each row needs
        // one.
        if (!st.gDBFile.isOpen()) OpenDatabase();
        Lay(r.text);
        // The fake reload leaves the text as it was, so the second attempt fails at the same tag
        // and the report follows.
        EXPECT_EQ(topic.reloads, 1);
        ASSERT_EQ(frm.messages.size(), 1u);
        EXPECT_EQ(frm.messages[0].Icon, MsgIcon::Critical);
        EXPECT_EQ(frm.messages[0].Text, std::string(kReport) + r.where + ".....");
        EXPECT_EQ(st.gTopicText, frm.messages[0].Text);
        EXPECT_EQ(Drawn(), Lines{"ok"}); // what was drawn before the failure
        EXPECT_TRUE(pa.Visible());
        EXPECT_TRUE(frm.fileScan);
        EXPECT_EQ(st.gLayoutBusy, state::False);
    }
}

// The same kind of failure as above, but without a database there is nothing to reload from: what
// was drawn stays visible and the file timer runs again.
TEST_F(Page, failure_without_a_database_stops_silently) {
    Lay("ok<fc=-5>rest");
    EXPECT_EQ(topic.reloads, 0);
    EXPECT_TRUE(frm.messages.empty());
    EXPECT_EQ(Drawn(), Lines{"ok"});
    EXPECT_TRUE(pa.Visible());
    EXPECT_TRUE(frm.fileScan);
}

// The picture check fails until the reload flips the flag, so the first attempt breaks off after a
// label and some text. Counts of 2, template and one link, and a single "A ab" show that the
// second attempt did not add to the first.
TEST_F(Page, retry_lays_out_again_from_a_clean_page) {
    OpenDatabase();
    topic.objects = {{3, "picture"}};
    bool pictures = false;
    frm.isPicture = [&](const std::string&) { return pictures; };
    topic.onReload = [&] { pictures = true; };
    Lay("<jt=A,1>a<sp=p,3>b");
    EXPECT_EQ(topic.reloads, 1);
    EXPECT_TRUE(frm.messages.empty());
    EXPECT_EQ(Drawn(), Lines{"A ab"});
    EXPECT_EQ(frm.Count(LinkArray::lblJT), 2);
    EXPECT_EQ(frm.Count(LinkArray::imgJP), 2);
}

// The directory does not exist, so writing the picture file fails before a control is loaded for
// it.
TEST_F(Page, unwritable_temporary_directory_is_a_layout_failure) {
    st.gTmpDir = dir.file("missing/");
    topic.objects = {{3, "picture"}};
    Lay("ok<sp=p,3>");
    // No database open: stops silently, nothing loaded for the picture.
    EXPECT_EQ(frm.Count(LinkArray::imgJP), 1);
    EXPECT_EQ(Drawn(), Lines{"ok"});
}

TEST_F(Page, hostile_topics_end_with_a_consistent_page) {
    // Random texts over the characters the reader cares about, plus a few by hand.
    std::vector<std::string> topics = {
        std::string(5000, '<'),
        [] {
            std::string s;
            for (int i = 0; i < 3000; ++i)
                s += "<L>";
            return s + ">";
        }(),
        "<jt=" + std::string(3000, ' ') + ",1>",
        "<jn=a b c d e f g h i j k l m n o p q r s t u v w x y z,&H7FFFFFFF>",
        "<th=\r\n\r\n><tl=><ta><ta><ta><ta><ta><ta>x",
    };
    // A fixed seed, so that a failing text comes up again on the next run with the same library.
    std::mt19937 rng(3);
    const std::string alphabet = "<>lL=, \r\nabjtnqvspd&H0159";
    for (int n = 0; n < 150; ++n) {
        std::string s;
        // The length, 1 to 300, is drawn once and counted down; each pass adds one random
        // character.
        for (int i = std::uniform_int_distribution<int>(1, 300)(rng); i > 0; --i)
            s += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        topics.push_back(s);
    }
    OpenDatabase();
    for (const auto& t : topics) {
        SCOPED_TRACE(t.substr(0, 60));
        frm.messages.clear();
        topic.reloads = 0;
        Lay(t);
        EXPECT_TRUE(frm.fileScan);
        EXPECT_EQ(st.gLayoutBusy, state::False);
        EXPECT_LE(topic.reloads, 1);
        // Holds after success and failure alike: an array has its template plus as many controls
        // as its counter says.
        for (LinkArray a : kLinkArrays)
            EXPECT_EQ(frm.Count(a) - 1, frm.Counter[Slot(a)]) << ArrayName(a);
        // A message is either the critical report or "Missing <l>", each at most once for a topic,
        // however often the layout met the cause.
        int reports = 0, missing = 0;
        for (const auto& m : frm.messages) {
            if (m.Icon == MsgIcon::Critical) {
                ++reports;
            } else {
                EXPECT_EQ(m.Text, "Missing <l>");
                ++missing;
            }
        }
        EXPECT_LE(reports, 1);
        EXPECT_LE(missing, 1);
    }
}

TEST(LineFromChar, wraps_at_the_margin) {
    CharWidths w;
    w.fill(100);
    const struct {
        const char* name;
        std::string text;
        std::int64_t pos;
        double margin;
        std::int32_t line;
    } rows[] = {
        {"end of one line", "abc", 3, 1000, 0},
        {"end after a final break", "abc\r\n", 5, 1000, 1},
        {"on the break itself", "abc\r\nd", 4, 1000, 0},
        {"word that passes the margin wraps", "aaaa bbbb cccc", 10, 1000, 1},
        {"hanging spaces do not wrap", "aaaa bbbbb     ", 14, 1000, 0},
        {"long word is cut", std::string(15, 'a'), 14, 1000, 1},
        {"no margin: paragraphs only", std::string(50, 'a') + "\r\nb", 53, 0, 1},
        {"lone LF ends a paragraph", "a\nb", 2, 1000, 1},
        {"a tab reaches the next stop", "aaaaaa\tb", 7, 1000, 0},
        {"a word after a tab past the margin wraps", "aaaaaaaa\tbbb", 9, 1000, 1},
        {"a tab itself never wraps", "aaaaaaaa\tbbb", 8, 1000, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(LineFromChar(r.text, r.pos, r.margin, w), r.line);
    }
}

} // namespace
} // namespace orb::page

namespace orb::page {
namespace {

TEST(TableMetrics, sums_advances_and_builds_each_font_once) {
    // Counts the calls of the builder. Two fonts are measured several times, so a count above 2
    // would mean that a table was built again.
    int builds = 0;
    const TableMetrics m([&](const PageFont& f) {
        ++builds;
        FontTable t;
        t.Widths.fill(f.Bold ? 20 : 10);
        t.Widths['i'] = 4;
        t.LineHeight = f.Size * 2;
        return t;
    });
    const PageFont plain{"Arial", 10}, bold{"Arial", 10, true};
    // 4 + 10 + 4 = 18, so each character's own width is added up and not the length times an
    // average.
    EXPECT_EQ(m.TextWidth(plain, "iXi"), 18);
    EXPECT_EQ(m.TextWidth(bold, "XX"), 40);
    // Where char is signed, this byte is negative and must be made unsigned before it indexes the
    // table.
    EXPECT_EQ(m.TextWidth(plain, "\xe9"), 10); // bytes above 127 index the table too
    EXPECT_EQ(m.LineHeight(plain), 20);
    EXPECT_EQ(builds, 2);
}

} // namespace
} // namespace orb::page
