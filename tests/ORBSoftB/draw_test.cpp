// SPDX-License-Identifier: GPL-3.0-or-later
// The picture drawing's pixel rules: plain and transparent copies, greying by embossing.
#include <gtest/gtest.h>

#include "ORBSoftB/clsdrawpictures.h"
#include "platform/activex/errors.h"
#include "tests/support/gui_app.h"
#include "tests/support/pixel_rows.h"

namespace {

using namespace gdi;
using activex::Picture;
using activex::StdPicture;
using orbsoftb::clsDrawPictures;
using testsupport::Canvas;
using testsupport::imageFromRows;
using testsupport::rowsFromImage;
using Rows = std::vector<std::string>;

// Draws small letter-coded pictures through clsDrawPictures onto a canvas and compares the pixels
// that result, again as rows of letters. The fixture owns the drawer, builds the bitmaps and
// icons, and checks at the end of each test that the counts of live GDI objects are back where
// they began. Whether DrawState is available is a switch outside the drawer, so the fixture turns
// it on again after each test. Colours are COLORREF values with red in the low byte, which makes
// 0x0000FF red.
constexpr COLORREF kGreen = 0x00FF00, kBlue = 0xFF0000, kRed = 0x0000FF, kMagenta = 0xFF00FF;

class Drawing : public testing::Test {
  protected:
    Drawing() {
        ensureGuiApp();
        shadow = GetSysColor(COLOR_BTNSHADOW);
        highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // Counted before the drawer exists, so whatever the drawer creates and keeps is part of
        // the comparison at the end.
        before = LiveObjects();
        drawer = std::make_unique<clsDrawPictures>();
    }
    ~Drawing() override {
        SetDrawStateAvailable(true);
        // The drawer has to go before the second count; left to the member's own destruction, it
        // would still hold its objects when they are counted.
        drawer.reset();
        const ObjectCounts after = LiveObjects();
        EXPECT_EQ(after.dcs, before.dcs);
        EXPECT_EQ(after.bitmaps, before.bitmaps);
        EXPECT_EQ(after.brushes, before.brushes);
    }
    static Picture bitmap(const Rows& rows) {
        return StdPicture::FromImage(imageFromRows(rows, letters), activex::vbPicTypeBitmap);
    }
    // 'k' opaque black, anything else clear.
    static Picture icon(const Rows& rows) {
        // The width comes from the first row, so all rows must be at least that long.
        QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, rows[y][x] == 'k' ? 0xFF000000u : 0x00000000u);
        return StdPicture::FromImage(img, activex::vbPicTypeIcon);
    }
    // Not static like letters, because the shadow and highlight colours are read from the system
    // when the fixture is built.
    testsupport::Palette out() const {
        return {{'s', shadow}, {'h', highlight}, {'b', kBlue}, {'g', kGreen}};
    }

    static inline const testsupport::Palette letters = {
        {'w', 0xFFFFFF}, {'k', 0x000000}, {'r', kRed}, {'m', kMagenta}, {'g', kGreen}};
    COLORREF shadow = 0, highlight = 0;
    ObjectCounts before;
    std::unique_ptr<clsDrawPictures> drawer;
};

TEST_F(Drawing, AnAllMaskColourBitmapLeavesTheDestinationUnchanged) {
    Canvas dest(3, 2, kGreen);
    // The right and bottom edges of a RECT are exclusive, so this covers only column 0. With one
    // red and two green columns, a drawing that painted the background in a single colour would
    // show.
    const RECT half{0, 0, 1, 2};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dest.dc, &half, red);
    DeleteObject(red);
    const QImage was = dest.image();
    drawer->DrawTransparentBitmap(dest.dc, bitmap({"mmm", "mmm"}), 0, 0, 3, 2, kMagenta, nullptr);
    EXPECT_EQ(dest.image(), was);
}

TEST_F(Drawing, MaskColouredPixelsAreTransparentAndTheRestIsCopied) {
    Canvas dest(4, 2, kGreen);
    SetBkColor(dest.dc, kGreen); // the composition's background, as the button prepares it
    drawer->DrawTransparentBitmap(dest.dc, bitmap({"mkm", "rmw"}), 1, 0, 3, 2, kMagenta, nullptr);
    // The picture starts at column 1. Its row "mkm" leaves green, black, green there, giving
    // "ggkg"; "rmw" gives "grgw".
    EXPECT_EQ(rowsFromImage(dest.image(), letters), (Rows{"ggkg", "grgw"}));
    // The plain copy knows no mask, so magenta lands too: "mk" over the first two pixels of "ggkg"
    // makes "mkkg".
    drawer->DrawBitmapToHDC(dest.dc, bitmap({"mk", "rw"}), 0, 0, 2, 2, nullptr);
    EXPECT_EQ(rowsFromImage(dest.image(), letters), (Rows{"mkkg", "rwgw"}));
}

TEST_F(Drawing, IconsAreRefusedByTheCopyRoutinesAndDrawNothing) {
    Canvas dest(2, 2, kGreen);
    const Picture pic = icon({"kk", "kk"});
    for (int routine = 0; routine < 2; ++routine) {
        SCOPED_TRACE(routine);
        try {
            if (routine == 0)
                drawer->DrawBitmapToHDC(dest.dc, pic, 0, 0, 2, 2, nullptr);
            else
                drawer->DrawTransparentBitmap(dest.dc, pic, 0, 0, 2, 2, 0xFFFFFF, nullptr);
            // Reached only when the routine returns normally, so a missing error cannot pass
            // unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const activex::RuntimeError& e) {
            EXPECT_EQ(e.Number, activex::errInvalidPicture);
        }
        EXPECT_EQ(rowsFromImage(dest.image(), letters), (Rows{"gg", "gg"}));
    }
}

// Shadow on background pixels with image below right, highlight on image pixels with
// background below right, the back colour elsewhere; the last row and column untouched.
const Rows embossed = {
    "ssbbg",
    "sbhbg",
    "bhhbg",
    "ggggg",
};

// Traced on the first picture: pixel (0,0) is background and (1,1) below right is black, so it
// turns to shadow. Pixel (2,1) is black and (3,2) is background, so it becomes highlight. Pixel
// (1,1) has black at (2,2) as well and gets the back colour.
TEST_F(Drawing, EmbossingAgainstTheRightBackground) {
    struct Case {
        const char* name;
        Picture picture;
        bool useMask;
    } cases[] = {
        // The top-left pixel's colour is the background of a plain bitmap, here red.
        {"plain bitmap, top-left pixel", bitmap({"rrrrr", "rkkrr", "rkkrr", "rrrrr"}), false},
        // The mask colour becomes white, which is the background then; white stays background.
        {"masked bitmap, white", bitmap({"mmmmm", "mkkmm", "mkkwm", "mmmmm"}), true},
        {"icon, white", icon({".....", ".kk..", ".kk..", "....."}), false},
    };
    SetDrawStateAvailable(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas dest(5, 4, kGreen);
        drawer->DrawDisabledPicture(dest.dc, c.picture, 0, 0, 5, 4, kBlue,
                                    c.useMask ? activex::VARIANT_TRUE : activex::VARIANT_FALSE,
                                    kMagenta, nullptr);
        EXPECT_EQ(rowsFromImage(dest.image(), out()), embossed);
    }
}

TEST_F(Drawing, AMissingDrawStateSwitchesToEmbossingInTheSameCallAndForGood) {
    // If the two system colours were equal, the palette could not tell "s" from "h" and the rows
    // would prove nothing.
    ASSERT_NE(shadow, highlight);
    const Picture pic = bitmap({"rrrrr", "rkkrr", "rkkrr", "rrrrr"});
    SetDrawStateAvailable(false);
    Canvas first(5, 4, kGreen);
    drawer->DrawDisabledPicture(first.dc, pic, 0, 0, 5, 4, kBlue, 0, 0, nullptr);
    EXPECT_TRUE(drawer->NoDrawState());
    EXPECT_EQ(rowsFromImage(first.image(), out()), embossed);

    SetDrawStateAvailable(true); // no longer asked
    Canvas second(5, 4, kGreen);
    drawer->DrawDisabledPicture(second.dc, pic, 0, 0, 5, 4, kBlue, 0, 0, nullptr);
    EXPECT_EQ(rowsFromImage(second.image(), out()), embossed);
}

TEST_F(Drawing, DrawStateGreysWhileItIsThere) {
    Canvas dest(5, 4, kGreen);
    drawer->DrawDisabledPicture(dest.dc, bitmap({"wwwww", "wkkww", "wkkww", "wwwww"}), 0, 0, 5, 4,
                                kBlue, 0, 0, nullptr);
    EXPECT_FALSE(drawer->NoDrawState());
    // The black square appears in shadow at its own place, with a highlight copy one pixel right
    // and down showing where the shadow does not cover it. The back colour is not painted: the
    // rest stays green.
    EXPECT_EQ(rowsFromImage(dest.image(), out()), (Rows{"ggggg", "gssgg", "gsshg", "gghhg"}));
}

TEST_F(Drawing, AOnePixelWidePictureEmbossesNothing) {
    SetDrawStateAvailable(false);
    Canvas dest(3, 3, kGreen);
    // The only column is also the last one, which embossing leaves untouched, so not even the back
    // colour appears.
    drawer->DrawDisabledPicture(dest.dc, bitmap({"r", "k", "r"}), 1, 0, 1, 3, kBlue, 0, 0, nullptr);
    EXPECT_EQ(rowsFromImage(dest.image(), out()), (Rows{"ggg", "ggg", "ggg"}));
}

} // namespace
