// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/form.h"
#include "platform/forms/richtextbox.h"
#include "platform/forms/twips.h"
#include "qt_app.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <chrono>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

class Editor : public testing::Test {
  protected:
    AppGuard app;
    forms::Form form;
    forms::RichTextBox txt{&form};
};

TEST_F(Editor, RtfInGivesPlainTextAndComesOutAsSet) {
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
    EXPECT_NE(txt.TextRTF().find("\\fs24 "), std::string::npos);
    EXPECT_EQ(rtf::read(txt.TextRTF()).text, txt.Text());

    // The export path: RTF out, edited, back in.
    txt.setText("a\rb");
    std::string out = txt.TextRTF();
    txt.setTextRTF(out);
    EXPECT_EQ(txt.Text(), "a\r\nb");
}

TEST_F(Editor, SaveFileWritesRtfOrPlainText) {
    txt.setTextRTF("{\\rtf1 x\\par y}");
    std::string dir = testing::TempDir();
    ASSERT_TRUE(txt.SaveFile(dir + "/t.rtf", 0));
    ASSERT_TRUE(txt.SaveFile(dir + "/t.txt", 1));
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(slurp(dir + "/t.rtf"), "{\\rtf1 x\\par y}");
    EXPECT_EQ(slurp(dir + "/t.txt"), "x\r\ny");
    EXPECT_FALSE(txt.SaveFile(dir + "/no/such/dir/t.rtf"));
}

TEST_F(Editor, ShownEditorDisplaysTheContent) {
    txt.setTextRTF("{\\rtf1 {\\b bold}\\par next}");
    txt.setVisible(true);
    auto* e = static_cast<QTextEdit*>(txt.widget());
    EXPECT_EQ(e->toPlainText(), "bold\nnext");
}

// Wrapping in a fixed-pitch font, where every character is one known width.
class Wrapping : public Editor {
  protected:
    void SetUp() override {
        QFont f("DejaVu Sans Mono");
        f.setPointSizeF(10);
        if (!QFontInfo(f).fixedPitch()) GTEST_SKIP() << "no fixed-pitch font installed";
        cell = QFontMetricsF(f).horizontalAdvance(QLatin1Char('X'));
        txt.setSelFontName("DejaVu Sans Mono");
        txt.setSelFontSize(10);
        txt.Move(0, 0, 20000, 2000);
        setColumns(10.5);
    }
    // A margin of so many character cells.
    void setColumns(double columns) {
        double twips = columns * cell * forms::kTwipsPerInch / forms::logicalDpi();
        ASSERT_TRUE(txt.setRightMargin(static_cast<int>(std::floor(twips))));
    }
    std::vector<long> lines() const {
        std::vector<long> v;
        for (long p = 0; p <= static_cast<long>(txt.Text().size()); ++p)
            v.push_back(txt.GetLineFromChar(p));
        return v;
    }
    double cell = 0;
};

TEST_F(Wrapping, WordsMoveToTheNextLineAtTheMargin) {
    txt.setText("aaaa bbbb cccc dddd ee");
    //           0123456789012345678901
    // "aaaa bbbb" fits in 10.5 cells; "cccc" would end at 14.
    std::vector<long> expected;
    for (int p = 0; p <= 22; ++p)
        expected.push_back(p < 10 ? 0 : p < 20 ? 1 : 2);
    EXPECT_EQ(lines(), expected);
}

TEST_F(Wrapping, ParagraphEndsAndTheFinalBreak) {
    txt.setText("ab\r\ncd\r\n");
    // The CR LF belongs to the line it ends; the position after a final break is a new line.
    EXPECT_EQ(lines(), (std::vector<long>{0, 0, 0, 0, 1, 1, 1, 1, 2}));
    txt.setText("one line");
    EXPECT_EQ(txt.GetLineFromChar(static_cast<long>(txt.Text().size())), 0);
    EXPECT_EQ(txt.GetLineFromChar(-5), 0);
    EXPECT_EQ(txt.GetLineFromChar(1000), 0);
}

TEST_F(Wrapping, AWordWiderThanTheLineIsCut) {
    txt.setText(std::string(25, 'w'));
    std::vector<long> got = lines();
    EXPECT_EQ(got[9], 0);
    EXPECT_EQ(got[10], 1);
    EXPECT_EQ(got[20], 2);
    EXPECT_EQ(got[25], 2);
}

TEST_F(Wrapping, FollowsMarginChangesAndTheRtfsFonts) {
    txt.setText("aaaa bbbb cccc dddd");
    EXPECT_EQ(txt.GetLineFromChar(19), 1);
    setColumns(20);
    EXPECT_EQ(txt.GetLineFromChar(19), 0);
    EXPECT_FALSE(txt.setRightMargin(-250));
    // The same words at twice the size take twice the room.
    txt.setTextRTF("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans Mono;}}\\f0\\fs40 aaaa bbbb cccc dddd}");
    EXPECT_EQ(txt.GetLineFromChar(19), 1);
    // Margin 0 wraps at the control's width.
    ASSERT_TRUE(txt.setRightMargin(0));
    txt.setWidth(static_cast<int>(10.5 * cell * 2 * 1440 / forms::logicalDpi()));
    EXPECT_EQ(txt.GetLineFromChar(10), 1);
}

TEST_F(Wrapping, AgreesWithQtLayoutOnOrdinaryText) {
    std::string text;
    const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog,"};
    for (int i = 0; i < 300; ++i)
        text += std::string(words[(i * 7) % 9]) + " ";
    txt.setText(text);
    setColumns(37.5);
    QFont f("DejaVu Sans Mono");
    f.setPointSizeF(10);
    QTextLayout layout(QString::fromStdString(text), f);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    std::vector<long> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(37.5 * cell);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    ASSERT_GT(starts.size(), 10u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(txt.GetLineFromChar(starts[i]), static_cast<long>(i));
        EXPECT_EQ(txt.GetLineFromChar(starts[i] - 1), static_cast<long>(i - 1));
    }
}

} // namespace
