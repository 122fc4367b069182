// SPDX-License-Identifier: GPL-3.0-or-later
// Icons made when they are shown: a drawn picture is painted at its first use and once for
// every copy; the program's icon files are read for the size asked, afresh at each use.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "tests/support/gui_app.h"
#include "tests/support/scratch_dir.h"
#include "viewer/render/icons.h"

namespace {

using orb::render::DrawnIcon;
using orb::render::SizedFilesIcon;
using orb::render::UnkeptIcon;

TEST(DrawnIcon, IsPaintedAtItsFirstUseOnlyAndOnceForEveryCopy) {
    ensureGuiApp();
    int drawn = 0;
    QIcon icon = DrawnIcon([&drawn](QPainter& p) {
        ++drawn;
        p.fillRect(0, 0, 16, 32, Qt::red);
    });
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(drawn, 0) << "set up, not yet shown";

    const QImage shown = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(shown.size(), QSize(32, 32));
    EXPECT_EQ(shown.pixelColor(4, 16), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(28, 16).alpha(), 0) << "the rest stays transparent";

    EXPECT_EQ(copy.pixmap(16, 16).toImage().pixelColor(2, 8), QColor(Qt::red));
    EXPECT_EQ(copy.actualSize(QSize(64, 64)), QSize(32, 32));
    EXPECT_EQ(drawn, 1) << "a copy shows what was drawn";
}

// A square file of side `side`, all of one colour.
std::string writeSquare(const testsupport::ScratchDir& dir, int side, Qt::GlobalColor colour) {
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(colour);
    const std::string path = dir.file(std::to_string(side) + ".png");
    EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG"));
    return path;
}

TEST(SizedFilesIcon, ReadsTheFileThatCoversTheSizeAskedAndNeverKeepsIt) {
    ensureGuiApp();
    testsupport::ScratchDir dir("orb-icons-");
    const std::string s16 = writeSquare(dir, 16, Qt::red);
    const std::string s48 = writeSquare(dir, 48, Qt::green);
    const QIcon icon =
        SizedFilesIcon({{48, QString::fromStdString(s48)}, {16, QString::fromStdString(s16)}});
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {48, 48}}));

    struct Case {
        int asked, side;
        QColor colour;
    } cases[] = {
        {16, 16, Qt::red},    // exactly one of the files
        {12, 12, Qt::red},    // the smallest that covers it, scaled down
        {32, 32, Qt::green},  // the next larger one, scaled down
        {256, 48, Qt::green}, // the largest, never scaled up
    };
    for (const Case& c : cases) {
        const QImage img = icon.pixmap(c.asked, c.asked).toImage();
        EXPECT_EQ(img.size(), QSize(c.side, c.side)) << c.asked;
        EXPECT_EQ(img.pixelColor(c.side / 2, c.side / 2), c.colour) << c.asked;
    }

    // Read again at the next use: a file changed in between shows.
    writeSquare(dir, 16, Qt::blue);
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));

    EXPECT_TRUE(SizedFilesIcon({}).isNull());
}

TEST(UnkeptIcon, IsMadeAtEachUseWhileItsSizesAreAskedOnce) {
    ensureGuiApp();
    int made = 0;
    const QIcon icon = UnkeptIcon([&made] {
        ++made;
        QPixmap pm(24, 24);
        pm.fill(Qt::red);
        return QIcon(pm);
    });
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{24, 24}}));
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{24, 24}}));
    const int afterSizes = made;
    EXPECT_EQ(icon.pixmap(24, 24).toImage().pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(24, 24).toImage().pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(made, afterSizes + 2) << "nothing kept between uses";

    EXPECT_TRUE(UnkeptIcon([] { return QIcon(); }).isNull());
}

} // namespace
