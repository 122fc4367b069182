// SPDX-License-Identifier: GPL-3.0-or-later
// Raster rules of the device-context layer, as the drawing code relies on them.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/support/gui_app.h"
#include "tests/support/pixel_rows.h"

namespace {

using namespace gdi;
using testsupport::Canvas;
using testsupport::rowsFromImage;

// Colours are COLORREF values, laid out 0x00BBGGRR, so red sits in the low byte: 'r' is 0x0000FF
// and 'b' is 0xFF0000.
const testsupport::Palette colours = {
    {'w', 0xFFFFFF}, {'k', 0x000000}, {'r', 0x0000FF}, {'g', 0x00FF00}, {'b', 0xFF0000}};

TEST(Gdi, RasterOperationsCombinePatternSourceAndDestinationBitwise) {
    struct Case {
        const char* name;
        // Bits 16 to 23 hold a truth table indexed by the pattern, source and destination bits, in
        // that order. 0xB8 has bits 3, 4, 5 and 7 set (011, 100, 101, 111): the pattern where the
        // source is 0, the destination where it is 1.
        DWORD rop;
        COLORREF pattern, source, dest, expected;
    } cases[] = {
        {"copy", SRCCOPY, 0, 0x123456, 0xABCDEF, 0x123456},
        {"and", SRCAND, 0, 0x0F0F0F, 0x3C3C3C, 0x0C0C0C},
        {"paint (or)", SRCPAINT, 0, 0x0F0000, 0x00F000, 0x0FF000},
        {"merge paint (d or not s)", MERGEPAINT, 0, 0xFF00FF, 0x000000, 0x00FF00},
        {"d and not s", 0x00220326, 0, 0xFF0000, 0xFFFF00, 0x00FF00},
        {"pattern where source is 0", 0x00B8074A, 0x0000FF, 0x000000, 0xFFFFFF, 0x0000FF},
        {"destination where source is 1", 0x00B8074A, 0x0000FF, 0xFFFFFF, 0x00FF00, 0x00FF00},
        {"pattern copy", PATCOPY, 0x00FF00, 0, 0xFFFFFF, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas src(1, 1, c.source), dst(1, 1, c.dest);
        HBRUSH brush = CreateSolidBrush(c.pattern);
        // The brush selected here is the pattern operand of BitBlt. The old one goes back in
        // before DeleteObject, so the brush is out of use when it is deleted.
        HGDIOBJ old = SelectObject(dst.dc, brush);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop));
        SelectObject(dst.dc, old);
        DeleteObject(brush);
        EXPECT_EQ(GetPixel(dst.dc, 0, 0), c.expected);
    }
}

TEST(Gdi, ColourToMonochromeByTheSourceBackgroundAndBackByTheDestinationColours) {
    Canvas src(3, 1, 0x0000FF);
    HBRUSH green = CreateSolidBrush(0x00FF00);
    // Right and bottom are exclusive, so only the pixel at x = 1 turns green.
    const RECT middle{1, 0, 2, 1};
    FillRect(src.dc, &middle, green);
    DeleteObject(green);
    SetBkColor(src.dc, 0x00FF00); // green counts as white

    HDC monoDC = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
    HGDIOBJ oldMono = SelectObject(monoDC, mono);
    // Pixels equal to the source's background colour become 1 and the others 0: red, green, red
    // gives 0, 1, 0, read back as "kwk".
    BitBlt(monoDC, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(rowsFromImage(DCImage(monoDC), colours), std::vector<std::string>{"kwk"});

    Canvas dst(3, 1, 0);
    SetBkColor(dst.dc, 0xFF0000);   // 1 becomes blue
    SetTextColor(dst.dc, 0x0000FF); // 0 becomes red
    // In this direction the colours come from the destination context, so 0, 1, 0 arrives as red,
    // blue, red.
    BitBlt(dst.dc, 0, 0, 3, 1, monoDC, 0, 0, SRCCOPY);
    EXPECT_EQ(rowsFromImage(dst.image(), colours), std::vector<std::string>{"rbr"});
    SelectObject(monoDC, oldMono);
    DeleteObject(mono);
    DeleteDC(monoDC);
}

TEST(Gdi, ABitmapLivesInOneContextAndIsNotDeletedWhileSelected) {
    // Counts are compared before and after, so objects that already existed do not matter.
    const ObjectCounts before = LiveObjects();
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    // A fresh memory context holds a monochrome bitmap, so its compatible bitmaps are too.
    HBITMAP fromMemory = CreateCompatibleBitmap(a, 2, 2);
    EXPECT_TRUE(IsMonochrome(fromMemory));
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 2, 2);
    ReleaseDC(nullptr, screen);
    EXPECT_FALSE(IsMonochrome(colour));

    HGDIOBJ oldA = SelectObject(a, colour);
    ASSERT_NE(oldA, nullptr);
    EXPECT_EQ(SelectObject(b, colour), nullptr);
    EXPECT_FALSE(DeleteObject(colour));
    // Selecting the earlier bitmap back releases the colour one, and only then does the same
    // DeleteObject call succeed.
    SelectObject(a, oldA);
    EXPECT_TRUE(DeleteObject(colour));
    EXPECT_TRUE(DeleteObject(fromMemory));
    EXPECT_FALSE(DeleteObject(fromMemory)); // a stale handle fails
    DeleteDC(a);
    DeleteDC(b);
    const ObjectCounts after = LiveObjects();
    EXPECT_EQ(after.dcs, before.dcs);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
}

TEST(Gdi, BlitsClipToBothBitmaps) {
    Canvas src(2, 2, 0x0000FF), dst(3, 3, 0xFFFFFF);
    // The target covers x -1 to 0 and y 2 to 3, of which only (0, 2) lies inside the 3x3 canvas;
    // it receives source pixel (1, 0).
    BitBlt(dst.dc, -1, 2, 2, 2, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(rowsFromImage(dst.image(), colours), (std::vector<std::string>{"www", "www", "rww"}));
}

TEST(Gdi, RaisedAndSunkenEdgesSwapLightAndShadow) {
    ensureGuiApp(); // the desktop palette
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    // With equal colours the corner checks below could not tell a raised edge from a sunken one.
    ASSERT_NE(light, shadow);
    for (UINT edge : {BDR_RAISEDOUTER, BDR_SUNKENOUTER}) {
        Canvas c(3, 3, 0x00FF00);
        RECT r{0, 0, 3, 3};
        ASSERT_TRUE(DrawEdge(c.dc, &r, edge, BF_RECT | BF_SOFT));
        const bool raised = edge == BDR_RAISEDOUTER;
        EXPECT_EQ(GetPixel(c.dc, 0, 0), raised ? light : shadow);
        EXPECT_EQ(GetPixel(c.dc, 2, 2), raised ? shadow : light);
        // The edge is one pixel wide and BF_MIDDLE is not given, so the centre keeps its fill.
        EXPECT_EQ(GetPixel(c.dc, 1, 1), 0x00FF00u);
    }
}

TEST(Gdi, DrawStateGreysInkAndCanReportItselfMissing) {
    ensureGuiApp();
    Canvas c(3, 3, 0x00FF00);
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The single black pixel is the ink. It is drawn in the shadow colour at its own place and in
    // the highlight colour one pixel right and down, hence the checks at (0, 0) and (1, 1).
    img.setPixel(0, 0, qRgb(0, 0, 0));
    HBITMAP bmp = CreateBitmapFromImage(img);
    ASSERT_TRUE(DrawStateA(c.dc, nullptr, nullptr, reinterpret_cast<std::intptr_t>(bmp), 0, 0, 0, 0,
                           0, DST_BITMAP | DSS_DISABLED));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), 0x00FF00u); // white is no ink

    SetDrawStateAvailable(false);
    // Clearing the error first ensures that the code read below comes from the failing call.
    SetLastError(0);
    EXPECT_FALSE(DrawStateA(c.dc, nullptr, nullptr, reinterpret_cast<std::intptr_t>(bmp), 0, 0, 0,
                            0, 0, DST_BITMAP | DSS_DISABLED));
    EXPECT_EQ(GetLastError(), ERROR_CALL_NOT_IMPLEMENTED);
    // The switch is not tied to a context, so it is turned back on for whatever draws next.
    SetDrawStateAvailable(true);
    DeleteObject(bmp);
}

} // namespace
