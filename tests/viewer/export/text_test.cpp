// SPDX-License-Identifier: GPL-3.0-or-later
// Save as text and Save as RTF: the page's words, where the page shows them.
#include <gtest/gtest.h>

#include "platform/rtf/rtf.h"
#include "tests/support/gui_app.h"
#include "viewer/export/text.h"

namespace {

using orb::exporting::TopicRtf;
using orb::exporting::TopicText;

// Checks the text and RTF exports against each other and against what a topic shows. A table of
// tagged topics goes through TopicText and, as RTF read back by rtf::read, through TextFile, and
// both must give the same words. Selected plain text is turned into tagged text and back. Last,
// one styled topic is saved as RTF, and runOf picks the run behind a word so that its font, colour
// and position can be compared.
const orb::page::PageFont kTopicFont{"Times New Roman", 12};

TEST(TopicText, keeps_the_words_apart_as_the_page_shows_them) {
    ensureGuiApp();
    const struct Row {
        const char* name;
        const char* tagged;
        const char* text; // UTF-8, LF line ends
    } rows[] = {
        {"a label's caption keeps its blank", "<jt=Jump labels,1>are blue",
         "Jump labels are blue\n"},
        {"so does a note label's", "<jn=a blue book,102>a topic", "a blue book a topic\n"},
        {"a tab stays a tab", "Tabbed:<ta>column two", "Tabbed:\tcolumn two\n"},
        {"tab columns", "<ta>one<ta>two\r\n<ta>1<ta>2", "\tone\ttwo\n\t1\t2\n"},
        {"a button parts the words beside it", "back<jb=welcome,1>home", "back home\n"},
        {"start and quick-view buttons", "run<as=x,3>it, view<qv=txt,4>it", "run it, view it\n"},
        {"a button ending a line leaves no blank", "start: <jb=welcome,1>\r\nnext",
         "start:\nnext\n"},
        {"a caption ending a line", "see <jt=Attached files,30>\r\n", "see Attached files\n"},
        {"a left-out caption shows the one before", "<jt=Next,1>one <jt=,2>two",
         "Next one Next two\n"},
        {"the page drops the blanks a line starts with", "<b>Title<b>\r\n<tn><hl>\r\n   indented",
         "Title\n\nindented\n"},
        {"raised and lowered text", "E = mc<th=2> and H<tl=2>O", "E = mc2 and H2O\n"},
        {"a literal block as written", "see <l><b> is <jt=x,1><l> here",
         "see <b> is <jt=x,1> here\n"},
        {"pictures and rules show no words", "logo<sp=logo,201>here<hl>", "logohere\n"},
        {"code page 1252 becomes UTF-8", "Caf\xe9 \x80", "Caf\xc3\xa9 \xe2\x82\xac\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(TopicText(r.tagged), r.text);
        // The RTF holds the same words; only blanks at the ends of its lines may differ.
        const std::string rtf = TopicRtf(r.tagged, kTopicFont);
        // rtf::read gives lines ending in CR LF, so TextFile brings them to the LF form of the
        // table before the comparison. A failure prints the whole RTF.
        EXPECT_EQ(orb::exporting::TextFile(rtf::read(rtf).text), r.text) << rtf;
    }
}

// A reader's selection laid out as the page lays out a topic: its tabs, lines and signs.
TEST(TaggedText, keeps_the_selected_text_as_it_is) {
    // A "<" goes into a literal block of its own so that "<b>" is not read as a tag, while ">"
    // needs none. A lone LF becomes CR LF, and an existing CR LF is not doubled.
    EXPECT_EQ(orb::exporting::TaggedText("a<b>\tc\nd\r\ne"), "a<l><<l>b><ta>c\r\nd\r\ne");
    EXPECT_EQ(TopicText(orb::exporting::TaggedText("x < y <b> z\tw")), "x < y <b> z\tw\n");
}

// The run that holds `word`.
const rtf::Run& runOf(const rtf::Document& doc, std::string_view word) {
    // The first occurrence counts, and only its first character selects the run: "2 and" gives the
    // run of the raised "2", though "and" lies outside it.
    const std::size_t at = doc.text.find(word);
    for (const rtf::Run& r : doc.runs)
        if (at != std::string::npos && at >= r.start && at < r.start + r.length) return r;
    // Static, because the caller gets a reference that must outlive this call. ADD_FAILURE does
    // not end the test, so the caller goes on to compare this default run.
    static const rtf::Run none;
    ADD_FAILURE() << "no run holds " << word;
    return none;
}

TEST(TopicRtf, carries_the_page_fonts_styles_and_colours) {
    ensureGuiApp();
    const std::string saved =
        TopicRtf("<fd=Arial,14><b>Links and pictures<b>\r\n<tn><hl>\r\n"
                 "<jt=Jump labels,1>are <i>blue<i>; <jn=notes,102>are <fc=&H8000>green<fc=0>."
                 "\r\n<fc=255>E = mc<th=2><tn> and <ta>columns",
                 kTopicFont, 1120);
    const rtf::Document doc = rtf::read(saved);
    // An assertion, since the lookups below search this text. The rule shows no words, so its line
    // stays empty.
    ASSERT_EQ(doc.text, "Links and pictures\r\n\r\nJump labels are blue; notes are green.\r\n"
                        "E = mc2 and \tcolumns");
    const rtf::Run& title = runOf(doc, "Links");
    EXPECT_EQ(title.fontName, "Arial");
    // Sizes are in half points: 14 * 2 = 28.
    EXPECT_EQ(title.halfPoints, 28);
    EXPECT_TRUE(title.bold);
    const rtf::Run& jump = runOf(doc, "Jump labels");
    EXPECT_TRUE(jump.underline);
    EXPECT_FALSE(jump.autoColour);
    EXPECT_EQ(jump.colour, 0xC00000u);
    EXPECT_EQ(jump.fontName, "Times New Roman");
    // After <tn> the text is back in the topic's font: 12 * 2 = 24.
    EXPECT_EQ(jump.halfPoints, 24);
    EXPECT_EQ(runOf(doc, "notes").colour, 0x00C000u);
    // The blank after a caption is the page's text, not the label.
    EXPECT_FALSE(runOf(doc, " are blue").underline);
    EXPECT_TRUE(runOf(doc, "blue").italic);
    EXPECT_EQ(runOf(doc, "green").colour, 0x008000u);
    // <fc=0> leads back to the automatic colour, not to a fixed black.
    EXPECT_TRUE(runOf(doc, ".\r\n").autoColour);
    EXPECT_EQ(runOf(doc, "E = mc").colour, 0x0000FFu);
    // Only the direction is checked; the distance is left open.
    EXPECT_GT(runOf(doc, "2 and").raise, 0);
    EXPECT_TRUE(runOf(doc, " and").autoColour);
    // The page's print zones are the document's tab stops.
    EXPECT_NE(saved.find("\\deftab1120"), std::string::npos);
    // The blank ends the control word; without it the letters of "columns" would run on into its
    // name.
    EXPECT_NE(saved.find("\\tab "), std::string::npos);
}

} // namespace
