// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden editor's lines, the one rule the page counts its height by: the editor's text
// wrapped at its right margin in the real font of its first run, here a fixed-pitch one whose
// every character is one known width.
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtf/rtf.h"
#include "viewer/page/layout.h"
#include "viewer/render/fonts.h"

namespace {

using orb::page::PageFont;

constexpr double kDpi = 96;

class EditorLines : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QFontInfo(QFont("DejaVu Sans Mono")).fixedPitch())
            << "DejaVu Sans Mono (fonts-dejavu-core) is not installed";
        cell = metrics.TextWidth(font, "X");
    }
    // The line of every position of the plain text, wrapped at so many character cells.
    std::vector<std::int32_t> lines(const std::string& text, double columns,
                                    const std::string& rtf = "") const {
        const rtf::Document doc = rtf.empty() ? rtf::Document{text, {}} : rtf::read(rtf);
        std::vector<std::int32_t> v;
        for (std::size_t p = 0; p <= doc.text.size(); ++p)
            v.push_back(orb::page::EditorLineFromChar(doc, font, columns * cell,
                                                      static_cast<std::int64_t>(p), metrics));
        return v;
    }

    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    PageFont font{"DejaVu Sans Mono", 10};
    orb::page::TableMetrics metrics{
        [](const PageFont& f) { return orb::render::MeasureFont(f, kDpi); }};
    double cell = 0;
};

// Each row: the line of every position, from 0 to the text's length.
TEST_F(EditorLines, WrapAtTheMargin) {
    auto upTo = [](std::vector<std::pair<int, std::int32_t>> runs) {
        std::vector<std::int32_t> v;
        for (const auto& [count, line] : runs)
            v.insert(v.end(), static_cast<std::size_t>(count), line);
        return v;
    };
    const struct {
        const char* name;
        std::string text;
        double columns;
        std::vector<std::int32_t> lines;
    } rows[] = {
        // "aaaa bbbb" fits in 10.5 cells; "cccc" would end at 14.
        {"words move to the next line", "aaaa bbbb cccc dddd ee", 10.5,
         upTo({{10, 0}, {10, 1}, {3, 2}})},
        // The CR LF belongs to the line it ends; after a final break stands a new line.
        {"paragraph ends and the final break", "ab\r\ncd\r\n", 10.5,
         upTo({{4, 0}, {4, 1}, {1, 2}})},
        {"a word wider than the line is cut", std::string(25, 'w'), 10.5,
         upTo({{10, 0}, {10, 1}, {6, 2}})},
        // Tab stops every 720 twips, about six cells: "aaa" and a tab reach the first stop,
        // the second tab the second (about twelve cells), past the margin, so "bb" starts the
        // next line; the tab itself never does.
        {"a tab goes on to the next stop", "aaa\t\tbb", 10.5, upTo({{5, 0}, {3, 1}})},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(lines(r.text, r.columns), r.lines);
    }
}

TEST_F(EditorLines, FollowTheFontOfTheFirstRunAndTheMargin) {
    const std::string text = "aaaa bbbb cccc dddd";
    EXPECT_EQ(lines(text, 10.5).back(), 1);
    EXPECT_EQ(lines(text, 20).back(), 0);
    // The same words at twice the size take twice the room.
    EXPECT_EQ(
        lines("", 20, "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans Mono;}}\\f0\\fs40 aaaa bbbb cccc dddd}")
            .back(),
        1);
}

TEST_F(EditorLines, AgreeWithQtLayoutOnOrdinaryText) {
    std::string text;
    const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog,"};
    for (int i = 0; i < 300; ++i)
        text += std::string(words[(i * 7) % 9]) + " ";
    const std::vector<std::int32_t> ours = lines(text, 37.5);
    QTextLayout layout(QString::fromStdString(text), orb::render::PageQFont(font));
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    std::vector<std::size_t> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(37.5 * cell * kDpi / 1440);
        starts.push_back(static_cast<std::size_t>(line.textStart()));
    }
    layout.endLayout();
    ASSERT_GT(starts.size(), 10u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours[starts[i]], static_cast<std::int32_t>(i));
        EXPECT_EQ(ours[starts[i] - 1], static_cast<std::int32_t>(i - 1));
    }
}

} // namespace
