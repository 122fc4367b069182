// SPDX-License-Identifier: GPL-3.0-or-later
// A laid-out page as it is painted: its text stands in its lines (drawn from the top of each
// line down by the font's ascent), jump labels are dark blue and note labels green, each where
// the layout put it. Probed pixel by pixel on the picture the layout tool makes of a page.
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/pixel_rows.h"
#include "viewer/page/layout.h"
#include "viewer/render/fonts.h"
#include "viewer/render/paint.h"

namespace {

using namespace orb::page;

constexpr double kDpi = 96;
constexpr double kScale = kDpi / 1440; // pixels per twip

struct Editor : TopicSource {
    std::string text;
    std::string EditorText() const override { return text; }
    std::int32_t GetLineFromChar(std::int64_t) const override { return 2; }
    void GetTopic() override {}
    void orbDBLoad() override {}
};

// What a pixel shows: the page's white, dark text, the jump labels' blue, the note labels'
// green, or something between ('.').
char classify(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (r > 240 && g > 240 && b > 240) return ' ';
    if (b > 120 && r < 90 && g < 90) return 'b';
    if (g > 120 && r < 90 && b < 90) return 'g';
    if (r < 90 && g < 90 && b < 90) return 'k';
    return '.';
}

class PaintedPage : public ::testing::Test {
  protected:
    void lay(const std::string& text) {
        st.gFontName = "Arial";
        st.gFontSize = 10;
        st.gTmpDir = "/tmp/";
        editor.text = text;
        links.viewportScaleWidth = 3000;
        PageContext c{st, page, links, editor};
        SDText(c);
        rows = testsupport::rowsByClass(orb::render::PageImage(page, links, kScale), classify);
    }
    // The pixel rows [top, bottom) of the page's text lines, from the recorded operations.
    std::vector<std::pair<int, int>> lineBands() const {
        std::vector<std::pair<int, int>> bands;
        for (const PageOp& op : page.Ops())
            if (op.Op == PageOp::Kind::Text && op.Text.find_first_not_of(' ') != std::string::npos)
                bands.emplace_back(int(std::floor(op.Y * kScale)), int(std::ceil(op.Y2 * kScale)));
        return bands;
    }
    // The rows and columns where pixels of one class stand.
    std::pair<int, int> rowSpan(char c) const {
        int first = -1, last = -1;
        for (int y = 0; y < int(rows.size()); ++y)
            if (rows[std::size_t(y)].find(c) != std::string::npos) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }

    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    TableMetrics metrics{[](const PageFont& f) { return orb::render::MeasureFont(f, kDpi); }};
    RecordingSurface page{metrics};
    orb::render::RecordedLinks links;
    orb::state::ViewerState st;
    Editor editor;
    std::vector<std::string> rows;
};

// Two lines of dark text: every dark pixel lies in the band of its line, and each line's
// letters fill the middle of their band, below its top.
TEST_F(PaintedPage, TextStandsInItsLines) {
    lay("HHHH HHHH\r\nHHHH HHHH");
    const auto bands = lineBands();
    ASSERT_EQ(bands.size(), 2u);
    ASSERT_LE(bands[0].second, bands[1].first + 1);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        int ink = 0, firstInk = -1;
        for (int y = bands[i].first; y < bands[i].second && y < int(rows.size()); ++y)
            if (rows[std::size_t(y)].find('k') != std::string::npos) {
                ++ink;
                if (firstInk < 0) firstInk = y;
            }
        // Capital H: ascent minus its height above the letters, its height of ink.
        EXPECT_GE(ink, 6);
        EXPECT_GT(firstInk, bands[i].first);
    }
    for (int y = 0; y < int(rows.size()); ++y) {
        const bool inBand = (y >= bands[0].first && y < bands[0].second) ||
                            (y >= bands[1].first && y < bands[1].second);
        if (!inBand) {
            EXPECT_EQ(rows[std::size_t(y)].find('k'), std::string::npos) << "row " << y;
        }
    }
}

// A jump label on the first line, a note label on the second: blue only in the first line's
// band, green only in the second's.
TEST_F(PaintedPage, JumpLabelsAreBlueAndNoteLabelsGreen) {
    lay("<jt=Jump,2>\r\n<jn=Note,3>");
    const auto jt = links.Loaded(LinkArray::lblJT), jn = links.Loaded(LinkArray::lblJN);
    ASSERT_EQ(jt.size(), 1u);
    ASSERT_EQ(jn.size(), 1u);
    const auto [blueFrom, blueTo] = rowSpan('b');
    const auto [greenFrom, greenTo] = rowSpan('g');
    ASSERT_GE(blueFrom, 0) << "no blue";
    ASSERT_GE(greenFrom, 0) << "no green";
    EXPECT_GE(blueFrom, int(jt[0].second.Top * kScale));
    EXPECT_LT(blueTo, int(jn[0].second.Top * kScale));
    EXPECT_GE(greenFrom, int(jn[0].second.Top * kScale));
}

} // namespace
