// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/form.h"
#include "platform/forms/richtextbox.h"
#include "qt_app.h"
#include "tests/support/scratch_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Puts RTF or plain text into a rich text box and reads it back as text, RTF, parsed runs, saved
// files and the shown widget's content. The fixture builds a new form and box for each test;
// members are built in the order declared, so the application object exists before the widgets
// that need it.
class Editor : public testing::Test {
  protected:
    AppGuard app;
    forms::Form form;
    forms::RichTextBox txt{&form};
};

TEST_F(Editor, RtfInGivesPlainTextAndComesOutAsSet) {
    // The escape \'f6 is the byte F6 in hex, which Text() returns as "\xf6". The "<b>" is ordinary
    // text to RTF, and the last \par leaves no line break at the end.
    const std::string stored =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello <b>w\\'f6rld\\par second\\par }";
    txt.setTextRTF(stored);
    EXPECT_EQ(txt.Text(), "Hello <b>w\xf6rld\r\nsecond");
    EXPECT_EQ(txt.TextRTF(), stored);
    ASSERT_FALSE(txt.Content().runs.empty());
    EXPECT_EQ(txt.Content().runs[0].fontName, "Arial");
}

TEST_F(Editor, NonRtfIsPlainTextAndIsWrittenAsRtf) {
    txt.setSelFontName("Times New Roman");
    txt.setSelFontSize(12);
    txt.setTextRTF("line one\nline two");
    EXPECT_EQ(txt.Text(), "line one\r\nline two");
    ASSERT_TRUE(rtf::isRtf(txt.TextRTF()));
    EXPECT_NE(txt.TextRTF().find("Times New Roman;"), std::string::npos);
    // RTF counts font sizes in half points, so 12 points is written as \fs24.
    EXPECT_NE(txt.TextRTF().find("\\fs24 "), std::string::npos);
    EXPECT_EQ(rtf::read(txt.TextRTF()).text, txt.Text());

    // The export path: RTF out, edited, back in.
    txt.setText("a\rb");
    std::string out = txt.TextRTF();
    txt.setTextRTF(out);
    // The lone "\r" has become "\r\n" by the end of the round trip.
    EXPECT_EQ(txt.Text(), "a\r\nb");
}

TEST_F(Editor, SaveFileWritesRtfOrPlainText) {
    txt.setTextRTF("{\\rtf1 x\\par y}");
    const testsupport::ScratchDir scratch; // not the shared temporary folder another run uses
    const std::string dir = scratch.path();
    ASSERT_TRUE(txt.SaveFile(dir + "t.rtf", 0));
    ASSERT_TRUE(txt.SaveFile(dir + "t.txt", 1));
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(slurp(dir + "t.rtf"), "{\\rtf1 x\\par y}");
    EXPECT_EQ(slurp(dir + "t.txt"), "x\r\ny");
    EXPECT_FALSE(txt.SaveFile(dir + "no/such/dir/t.rtf"));
}

TEST_F(Editor, ShownEditorDisplaysTheContent) {
    txt.setTextRTF("{\\rtf1 {\\b bold}\\par next}");
    txt.setVisible(true);
    auto* e = static_cast<QTextEdit*>(txt.widget());
    // QTextEdit separates paragraphs with "\n", where Text() gives "\r\n".
    EXPECT_EQ(e->toPlainText(), "bold\nnext");
}

} // namespace
