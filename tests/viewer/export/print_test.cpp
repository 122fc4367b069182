// SPDX-License-Identifier: GPL-3.0-or-later
// Print and PDF: pages that break between lines, and a PDF whose text and pixels are the
// page's, read back by poppler's own tools.
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/gui_app.h"
#include "tests/tools/scratch.h"
#include "tools/hdbpack/builder.h"
#include "viewer/export/print.h"
#include "viewer/hdb/loader.h"

namespace {

using orb::exporting::Band;
using orb::exporting::Paginate;
namespace kind = orb::hdb::kind;

// Paginate gets the bands of the lines, the bands of the pictures and the page height, and gives
// back one band per page. Each row names one rule and compares the result exactly, so the tops and
// bottoms of the pages count as much as their number.
TEST(Paginate, ends_pages_between_lines) {
    auto lines = [](int from, int count) {
        std::vector<Band> v;
        for (int k = 0; k < count; ++k)
            v.push_back({double(from + k * 300), double(from + k * 300 + 280)});
        return v;
    };
    const struct Row {
        const char* name;
        // A picture is kept whole only while it fits on a page. The one from 300 to 1100 is pushed
        // off the first page, which ends at 300. The one from 0 to 2500 is taller than 1000, so
        // the lines alone decide the breaks.
        std::vector<Band> lines, pictures;
        double height;
        // A page that must end early ends at the top of what it could not hold: with a height of
        // 1000 the line from 900 to 1180 moves on, so the page ends at 900 and not at 880. For the
        // raised word, 700 cuts the line at 600, 600 cuts the word at 520, and 520 cuts the line
        // at 300, so the break climbs to 300.
        std::vector<Band> pages;
    } rows[] = {
        {"a page ends before the line it cannot hold",
         lines(0, 4),
         {},
         1000,
         {{0, 900}, {900, 1180}}},
        {"a line that just fits stays", lines(0, 4), {}, 880, {{0, 880}, {880, 1180}}},
        {"a picture moves to the next page whole",
         lines(0, 1),
         {{300, 1100}},
         1000,
         {{0, 300}, {300, 1100}}},
        {"a picture taller than a page breaks between the lines beside it",
         lines(0, 9),
         {{0, 2500}},
         1000,
         {{0, 900}, {900, 1800}, {1800, 2680}}},
        {"a line taller than a page is cut where the page ends",
         {{0, 2500}},
         {},
         1000,
         {{0, 1000}, {1000, 2000}, {2000, 2500}}},
        {"no page ends under a raised word",
         {{0, 280}, {300, 580}, {600, 880}, {520, 640}},
         {},
         700,
         {{0, 300}, {300, 880}}},
        {"nothing drawn is one empty page", {}, {}, 1000, {{0, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Paginate(r.lines, r.pictures, r.height), r.pages);
    }
}

// A long page laid out by the page's own layout, in many sizes: for every page height, each
// line lies whole on one page, and the pages follow one another without a gap.
TEST(PrintLayout, never_breaks_through_a_line) {
    // Qt measures fonts only once a GUI application exists, so this comes before any layout.
    ensureGuiApp();
    std::string text = "<fd=Arial,14><b>A long topic<b>\r\n<tn><hl>\r\n";
    // The sizes run from 8 to 24: k = 0 gives 8, k = 1 gives 15, k = 3 gives 12. As 7 and 17 share
    // no factor, 17 lines in a row take 17 different sizes, and the line heights keep changing.
    for (int k = 0; k < 60; ++k)
        text += "<fd=Arial," + std::to_string(8 + (k * 7) % 17) + ">Line " + std::to_string(k) +
                " of words that wrap at the page's edge " +
                (k % 11 == 3 ? "E = mc<th=2> and H<tl=2>O " : "") +
                (k % 5 == 0 ? "<jt=a label,1>" : "") + "\r\n";
    orb::state::ViewerState g; // no database: nothing to read pictures from
    // Passed for its resolution, which is set here so that the measures do not depend on the
    // screen of the machine that runs the test.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780); // 96 dots per inch
    screen.setDotsPerMeterY(3780);
    const orb::exporting::TopicToPrint topic{g, text, {"Times New Roman", 12}, "Long"};
    for (double height : {1500.0, 1777.0, 2500.0, 4000.0, 14000.0, 1e6}) {
        SCOPED_TRACE(height);
        const orb::exporting::PrintLayout layout(topic, screen, 5000, height);
        // An assertion, as front() and back() below are undefined on an empty vector.
        ASSERT_FALSE(layout.pages.empty());
        EXPECT_EQ(layout.pages.front().Top, 0);
        for (std::size_t p = 0; p < layout.pages.size(); ++p) {
            EXPECT_LE(layout.pages[p].Bottom - layout.pages[p].Top, height + 0.5);
            if (p > 0) {
                // No slack here, unlike the height: a difference either way would lose a strip of
                // the page or print it twice.
                EXPECT_EQ(layout.pages[p].Top, layout.pages[p - 1].Bottom);
            }
        }
        int lines = 0;
        for (const orb::page::PageOp& op : layout.laidOut.page.Ops()) {
            if (op.Op != orb::page::PageOp::Kind::Text) continue;
            ++lines;
            // One page must hold both ends. With pages 0 to 900 and 900 to 1800, a text from 880
            // to 920 fails the first at its bottom and the second at its top.
            const bool whole =
                std::any_of(layout.pages.begin(), layout.pages.end(), [&](const Band& b) {
                    return b.Top <= op.Y + 0.5 && op.Y2 <= b.Bottom + 0.5;
                });
            EXPECT_TRUE(whole) << "\"" << op.Text << "\" at " << op.Y << " to " << op.Y2;
        }
        // Without this the loop would also pass on a layout that drew no text.
        EXPECT_GT(lines, 120);
        // Covers what the loop skips: things drawn below the last text, other than text, must
        // still fall on a page.
        EXPECT_GE(layout.pages.back().Bottom, layout.laidOut.page.DrawnBottom() - 0.5);
        // The shorter heights must give six pages or more, so that breaks are really put to the
        // test; the tall ones may need fewer.
        if (height < 2000) {
            EXPECT_GT(layout.pages.size(), 5u);
        }
    }
}

// A picture of one pure colour, as a bitmap file's bytes.
std::string bitmap(int side, QColor colour) {
    // The buffer writes straight into bytes. There is no file name to take the format from, so BMP
    // is named, and the string keeps its length through any zero bytes.
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "BMP");
    return bytes.toStdString();
}

TEST(Pdf, holds_the_page_text_its_colours_and_its_pictures) {
    ensureGuiApp();
    testutil::ScratchDir dir;
    hdbpack::Database db;
    // The spaces around the title are there to be trimmed: the Author line expected below has
    // none.
    db.info = {"  The house guide  ", "", ""};
    db.classes = {"Rooms"};
    // The colour 255 must come out red. Red is the low byte, so with the bytes taken the other way
    // round the word would be blue.
    db.objects = {
        hdbpack::makeObject(kind::Topic, "Rooms", "Kitchen", 1,
                            "<fd=Arial,28><fc=255>Redword\r\n<tn>and <jt=the hall,2>then "
                            "<jb=x,2>home\r\n<sp=p,7>\r\n\r\n\r\n\r\n\r\nBelow the picture\r\n"),
        hdbpack::makeObject(kind::Topic, "Rooms", "Hall", 2, "hall"),
        hdbpack::makeObject(kind::Picture, "Rooms", "Blue", 7, bitmap(48, QColor(0, 0, 255))),
    };
    const std::string path = dir.file("house.hdb");
    ASSERT_TRUE(hdbpack::build(db).write(path));
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
    // The state must hold the open database before the load, and it goes on to WritePdf, which
    // needs it for picture 7.
    ASSERT_TRUE(g.gDBFile.open(path));
    g.gDBPath = path;
    ASSERT_TRUE(orb::hdb::loadDatabase(g, model));
    const std::string rtf = db.objects[0].content;

    const std::string pdf = dir.file("kitchen.pdf");
    const orb::exporting::TopicToPrint topic{g, rtf, {"Arial", 10}, "Kitchen"};
    // An empty string means the file was written; otherwise the text is the reason.
    ASSERT_EQ(orb::exporting::WritePdf(pdf, topic, orb::exporting::DatabaseAuthor(g)), "");

    const std::string info = testutil::run(dir, "pdfinfo", {pdf}).out;
    EXPECT_NE(info.find("Title:           Kitchen\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          The house guide\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;

    // The page's words, the title at the head and the number at the foot; the "X" under the
    // button and the caption under its label are not there twice.
    const std::string words = testutil::run(dir, "pdftotext", {"-layout", pdf, "-"}).out;
    for (const char* w : {"Kitchen", "Redword", "and the hall then", "Below the picture"})
        EXPECT_NE(words.find(w), std::string::npos) << w << " in:\n" << words;
    // The layout mode may set spaces between the parts of the page number, so it is looked for
    // with the spaces removed.
    std::string packed = words;
    packed.erase(std::remove(packed.begin(), packed.end(), ' '), packed.end());
    EXPECT_NE(packed.find("1/1"), std::string::npos) << words;
    EXPECT_EQ(words.find("X"), std::string::npos) << words;
    EXPECT_EQ(words.find("the hall the hall"), std::string::npos) << words;

    // At 96 dots per inch, the red word and the picture's 48 x 48 blue pixels, below it.
    ASSERT_EQ(
        testutil::run(dir, "pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, dir.file("page")})
            .status,
        0);
    // With -singlefile the tool adds no page number, so the name "page" becomes page.png.
    const QImage page(QString::fromStdString(dir.file("page.png")));
    ASSERT_FALSE(page.isNull());
    // With no blue pixel at all blueTop would stay at the page height and pass the last check, so
    // the counts are checked first.
    int red = 0, blue = 0, redBottom = 0, blueTop = page.height();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                ++red;
                redBottom = std::max(redBottom, y);
            }
            if (c.blue() > 220 && c.red() < 30 && c.green() < 30) {
                ++blue;
                blueTop = std::min(blueTop, y);
            }
        }
    EXPECT_GT(red, 150);
    // 48 x 48 is 2304 pixels, give or take 192: one row of pixels along each of the four sides,
    // where the edge may be blended.
    EXPECT_NEAR(blue, 48 * 48, 48 * 4);
    EXPECT_GT(blueTop, redBottom);
}

TEST(Pdf, a_file_that_cannot_be_written_says_why) {
    ensureGuiApp();
    orb::state::ViewerState g;
    const orb::exporting::TopicToPrint topic{g, "words", {"Arial", 10}, "T"};
    // Only that there is a reason is checked, not its wording.
    const std::string why = orb::exporting::WritePdf("/nonexistent-folder/x.pdf", topic, "");
    EXPECT_NE(why, "");
}

} // namespace
