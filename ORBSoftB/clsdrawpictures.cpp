// SPDX-License-Identifier: GPL-3.0-or-later
#include "ORBSoftB/clsdrawpictures.h"

#include "platform/activex/errors.h"

namespace orbsoftb {

using namespace gdi;
using activex::Picture;
using activex::Raise;

namespace {
// Draws a picture into a context the caller supplies: unchanged, with one colour left out, or in
// its disabled look. The routines build memory contexts from m_hdcScreen, select the picture's
// bitmap or a work bitmap into them and combine these with raster operations; objects are
// deselected before they are deleted. DrawDisabledPicture leads the greyed path:
// DrawTransparentBitmap drops the mask colour, then DrawStateA or DrawEmbossedPicture gives the
// look. m_bNoDrawState carries what one call learned about DrawState to the later ones, and
// nothing here resets it.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// Destination AND NOT source; pattern where the source is black, destination where white.
constexpr DWORD kDSna = 0x00220326;
// Works as P xor (S and (D xor P)), so each source pixel must be all ones or all zeros; a colour
// in between would mix brush and destination.
constexpr DWORD kPSDPxax = 0x00B8074A;

// The handle stays the picture's own: callers may select it but not delete it, and must have
// checked that the type is a bitmap.
HBITMAP bitmapOf(const Picture& p) {
    return reinterpret_cast<HBITMAP>(p->Handle());
}

// Runs before any context or bitmap is made, so raising leaves nothing to release. DrawButton in
// SoftCmd tells these two errors from others and still shows its edge after them.
void checkBitmap(const Picture& p) {
    if (!p) Raise(activex::errObjectMissing);
    if (p->Type() != activex::vbPicTypeBitmap) Raise(activex::errInvalidPicture);
}
} // namespace

clsDrawPictures::clsDrawPictures() {
    // Held for the object's whole life as the model for the memory contexts and work bitmaps.
    m_hdcScreen = GetDC(nullptr);
}

clsDrawPictures::~clsDrawPictures() {
    ReleaseDC(nullptr, m_hdcScreen);
}

void clsDrawPictures::DrawBitmapToHDC(HDC lhdcDest, const Picture& picSource, std::int32_t lLeft,
                                      std::int32_t lTop, std::int32_t lWidth, std::int32_t lHeight,
                                      HPALETTE lhPal) {
    checkBitmap(picSource);
    HDC hdcMem = CreateCompatibleDC(m_hdcScreen);
    // The palette is realized before the copy, so that the colours are matched against it on a
    // palette display.
    HPALETTE hPalOld = SelectPalette(hdcMem, lhPal, TRUE);
    RealizePalette(hdcMem);
    HGDIOBJ hbmOld = SelectObject(hdcMem, bitmapOf(picSource));

    BitBlt(lhdcDest, lLeft, lTop, lWidth, lHeight, hdcMem, 0, 0, SRCCOPY);

    // A bitmap can be selected into only one context at a time, so the picture's bitmap has to
    // come out here or the next drawing could not select it.
    SelectObject(hdcMem, hbmOld);
    SelectPalette(hdcMem, hPalOld, TRUE);
    RealizePalette(hdcMem);
    DeleteDC(hdcMem);
}

// Works on a copy of the picture in three steps: a monochrome mask is taken from the copy, the
// masked pixels of the copy are blackened, and the destination is combined with the mask by AND
// and with the copy by OR. Black adds nothing in the OR, so the destination shows through there.
void clsDrawPictures::DrawTransparentBitmap(HDC lhdcDest, const Picture& picSource,
                                            std::int32_t lLeft, std::int32_t lTop,
                                            std::int32_t lWidth, std::int32_t lHeight,
                                            COLORREF lMaskColor, HPALETTE lhPal) {
    checkBitmap(picSource);
    HDC hdcSrc = CreateCompatibleDC(m_hdcScreen);
    HGDIOBJ hbmSrcOld = SelectObject(hdcSrc, bitmapOf(picSource));

    // The copy needs the screen's colour format, while the mask must have one bit per pixel: the
    // colour comparison happens in the conversion from colour to monochrome.
    HBITMAP hbmColour = CreateCompatibleBitmap(m_hdcScreen, lWidth, lHeight);
    HBITMAP hbmMask = CreateBitmap(lWidth, lHeight, 1, 1, nullptr);

    HDC hdcColour = CreateCompatibleDC(m_hdcScreen);
    HGDIOBJ hbmColourOld = SelectObject(hdcColour, hbmColour);
    HPALETTE hPalOld = SelectPalette(hdcColour, lhPal, TRUE);
    RealizePalette(hdcColour);
    SetBkColor(hdcColour, GetBkColor(hdcSrc));
    SetTextColor(hdcColour, GetTextColor(hdcSrc));
    BitBlt(hdcColour, 0, 0, lWidth, lHeight, hdcSrc, 0, 0, SRCCOPY);

    HDC hdcMask = CreateCompatibleDC(m_hdcScreen);
    HGDIOBJ hbmMaskOld = SelectObject(hdcMask, hbmMask);

    // The mask: white where the picture has the mask colour.
    SetBkColor(hdcColour, lMaskColor);
    SetTextColor(hdcColour, kWhite);
    BitBlt(hdcMask, 0, 0, lWidth, lHeight, hdcColour, 0, 0, SRCCOPY);

    // The copy: black where the mask is white.
    SetTextColor(hdcColour, kBlack);
    // When the one-bit mask is expanded to colour, 0 bits take the text colour and 1 bits the
    // background colour. Black and white here make kDSna keep a pixel whole or clear it whole.
    SetBkColor(hdcColour, kWhite);
    BitBlt(hdcColour, 0, 0, lWidth, lHeight, hdcMask, 0, 0, kDSna);

    // The mask is expanded with the colours of lhdcDest. DrawButton fills its context with clrBack
    // and also sets that as background colour, so a transparent pixel gives clrBack AND clrBack,
    // which is clrBack again; an image pixel is ANDed with the text colour, black by default, and
    // is ready for the OR.
    BitBlt(lhdcDest, lLeft, lTop, lWidth, lHeight, hdcMask, 0, 0, SRCAND);
    BitBlt(lhdcDest, lLeft, lTop, lWidth, lHeight, hdcColour, 0, 0, SRCPAINT);

    SelectObject(hdcColour, hbmColourOld);
    DeleteObject(hbmColour);
    SelectObject(hdcSrc, hbmSrcOld);
    SelectPalette(hdcColour, hPalOld, TRUE);
    RealizePalette(hdcColour);
    DeleteDC(hdcSrc);
    DeleteDC(hdcColour);
    SelectObject(hdcMask, hbmMaskOld);
    DeleteObject(hbmMask);
    DeleteDC(hdcMask);
}

// Relies on the caller having set the last error to 0 just before DrawStateA; an older error could
// otherwise be taken for a missing function. Other failures return false and are not retried.
bool clsDrawPictures::DrawStateMissing() {
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
    m_bNoDrawState = activex::VARIANT_TRUE;
    return true;
}

// Chooses by picture type and mask: icons go directly to DrawStateA, masked bitmaps through a
// white-backed copy, other bitmaps directly. The loop makes at most two passes, because
// DrawStateMissing sets m_bNoDrawState before it asks for another, and the embossing branches
// leave again at false.
void clsDrawPictures::DrawDisabledPicture(HDC lhdcDest, const Picture& picSource,
                                          std::int32_t lLeft, std::int32_t lTop,
                                          std::int32_t lWidth, std::int32_t lHeight,
                                          COLORREF lBackColor, activex::VARIANT_BOOL bUseMaskColor,
                                          COLORREF lMaskColor, HPALETTE lhPal) {
    if (!picSource) return; // nothing to grey; every step would fail on it
    // Runs a second time, embossing, when DrawState turns out to be missing.
    for (bool again = true; again;) {
        again = false;
        if (picSource->Type() == activex::vbPicTypeIcon) {
            if (m_bNoDrawState) {
                DrawEmbossedPicture(lhdcDest, lLeft, lTop, lWidth, lHeight, lBackColor, true,
                                    picSource, nullptr);
            } else {
                SetLastError(0);
                DrawStateA(lhdcDest, nullptr, nullptr,
                           static_cast<std::intptr_t>(picSource->Handle()), 0, lLeft, lTop, 0, 0,
                           DST_ICON | DSS_DISABLED);
                again = DrawStateMissing();
            }
        } else if (bUseMaskColor) {
            HDC hdcMem = CreateCompatibleDC(m_hdcScreen);
            HBITMAP hbmMem = CreateCompatibleBitmap(m_hdcScreen, lWidth, lHeight);
            HGDIOBJ hbmOld = SelectObject(hdcMem, hbmMem);
            HPALETTE hPalOld = SelectPalette(hdcMem, lhPal, TRUE);
            RealizePalette(hdcMem);

            SetBkColor(hdcMem, kWhite);
            HBRUSH hBrush = CreateSolidBrush(kWhite);
            const RECT rc{0, 0, lWidth, lHeight};
            // White is what both ways of greying below take as the background, so the transparent
            // pixels have to end up white.
            FillRect(hdcMem, &rc, hBrush);

            // The picture with its mask colour turned white.
            try {
                // An error raised here is swallowed so that the releases below are still reached;
                // if the picture is not a bitmap, the white fill is all that is left to draw.
                DrawTransparentBitmap(hdcMem, picSource, 0, 0, lWidth, lHeight, lMaskColor, lhPal);
            } catch (const activex::RuntimeError&) {
            }
            SelectObject(hdcMem, hbmOld); // frees the bitmap for drawing from it

            if (m_bNoDrawState) {
                DrawEmbossedPicture(lhdcDest, lLeft, lTop, lWidth, lHeight, lBackColor, true,
                                    nullptr, hbmMem);
            } else {
                SetLastError(0);
                DrawStateA(lhdcDest, nullptr, nullptr, reinterpret_cast<std::intptr_t>(hbmMem), 0,
                           lLeft, lTop, 0, 0, DST_BITMAP | DSS_DISABLED);
                again = DrawStateMissing();
            }

            DeleteObject(hBrush);
            SelectPalette(hdcMem, hPalOld, TRUE);
            RealizePalette(hdcMem);
            DeleteObject(hbmMem);
            DeleteDC(hdcMem);
        } else {
            if (m_bNoDrawState) {
                // Without a mask colour nothing says which pixels are background, so false makes
                // DrawEmbossedPicture take the colour of the top left pixel.
                DrawEmbossedPicture(lhdcDest, lLeft, lTop, lWidth, lHeight, lBackColor, false,
                                    picSource, nullptr);
            } else {
                SetLastError(0);
                DrawStateA(lhdcDest, nullptr, nullptr,
                           static_cast<std::intptr_t>(picSource->Handle()), 0, lLeft, lTop, 0, 0,
                           DST_BITMAP | DSS_DISABLED);
                again = DrawStateMissing();
            }
        }
    }
}

// Builds two one-bit masks from the image and the image shifted by one pixel, then paints shadow
// through A and highlight through B. For a single image pixel at (2,2) in a 5 by 5 picture, A is 0
// at (1,1), which turns to shadow, and B is 0 at (2,2), which turns to highlight; the rest gets
// lBackColor.
void clsDrawPictures::DrawEmbossedPicture(HDC lhdcDest, std::int32_t lLeft, std::int32_t lTop,
                                          std::int32_t lWidth, std::int32_t lHeight,
                                          COLORREF lBackColor, bool bWhiteBackground,
                                          const Picture& picSource, HBITMAP hBitmap) {
    const COLORREF clrShadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);

    HDC hdcMask = CreateCompatibleDC(m_hdcScreen);
    HDC hdcWork = CreateCompatibleDC(m_hdcScreen);
    HBITMAP hbmMaskA = CreateBitmap(lWidth, lHeight, 1, 1, nullptr);
    HBITMAP hbmMaskB = CreateBitmap(lWidth, lHeight, 1, 1, nullptr);
    HBITMAP hbmWork = CreateCompatibleBitmap(m_hdcScreen, lWidth, lHeight);

    // The source image in the work context.
    const bool bIcon = !hBitmap && picSource && picSource->Type() == activex::vbPicTypeIcon;
    HBITMAP hbmIcon = nullptr;
    // A bitmap passed in wins over the picture, which is looked at only when hBitmap is null.
    HBITMAP hbmSource = hBitmap;
    if (!hbmSource && picSource && picSource->Type() == activex::vbPicTypeBitmap)
        hbmSource = bitmapOf(picSource);
    if (bIcon) {
        hbmIcon = CreateCompatibleBitmap(lhdcDest, lWidth, lHeight);
        hbmSource = hbmIcon;
    }
    HGDIOBJ hbmWorkOld = SelectObject(hdcWork, hbmSource);
    if (bIcon) {
        HBRUSH hWhite = CreateSolidBrush(kWhite);
        const RECT rc{0, 0, lWidth, lHeight};
        // The icon's transparent parts let this white through and so count as background; white
        // pixels of the icon itself do too.
        FillRect(hdcWork, &rc, hWhite);
        DeleteObject(hWhite);
        DrawIcon(hdcWork, 0, 0, reinterpret_cast<HICON>(picSource->Handle()));
    }

    // Pixels of this colour are the image's background.
    SetBkColor(hdcWork, bWhiteBackground || bIcon ? kWhite : GetPixel(hdcWork, 0, 0));

    // A: 0 where a background pixel has image below right of it.
    HGDIOBJ hbmMaskOld = SelectObject(hdcMask, hbmMaskA);
    // The shifted copy does not reach the last row and column, so they start white, meaning
    // background beyond the edge.
    PatBlt(hdcMask, 0, 0, lWidth, lHeight, WHITENESS);
    BitBlt(hdcMask, 0, 0, lWidth - 1, lHeight - 1, hdcWork, 1, 1, SRCCOPY);
    // MERGEPAINT gives NOT source OR destination. With background as 1 and image as 0, the result
    // is 0 only for a background pixel (1) whose shifted neighbour is image (0).
    BitBlt(hdcMask, 0, 0, lWidth, lHeight, hdcWork, 0, 0, MERGEPAINT);

    // B: 0 where an image pixel has background below right of it.
    SelectObject(hdcMask, hbmMaskB);
    BitBlt(hdcMask, 0, 0, lWidth, lHeight, hdcWork, 0, 0, SRCCOPY);
    BitBlt(hdcMask, 0, 0, lWidth - 1, lHeight - 1, hdcWork, 1, 1, MERGEPAINT);

    // The outline on the back colour.
    SelectObject(hdcWork, hbmWork);
    HBRUSH hBrush = CreateSolidBrush(lBackColor);
    HGDIOBJ hBrushOld = SelectObject(hdcWork, hBrush);
    PatBlt(hdcWork, 0, 0, lWidth, lHeight, PATCOPY);
    SelectObject(hdcWork, hBrushOld);
    DeleteObject(hBrush);
    // Black and white make the mask bits expand to all zeros and all ones, as kPSDPxax needs.
    SetBkColor(hdcWork, kWhite);
    SetTextColor(hdcWork, kBlack);

    // A brush is put back before it is deleted: a selected one would stay.
    hBrush = CreateSolidBrush(clrHighlight);
    hBrushOld = SelectObject(hdcWork, hBrush);
    BitBlt(hdcWork, 0, 0, lWidth, lHeight, hdcMask, 0, 0, kPSDPxax);
    SelectObject(hdcWork, hBrushOld);
    DeleteObject(hBrush);

    hBrush = CreateSolidBrush(clrShadow);
    hBrushOld = SelectObject(hdcWork, hBrush);
    SelectObject(hdcMask, hbmMaskA);
    BitBlt(hdcWork, 0, 0, lWidth, lHeight, hdcMask, 0, 0, kPSDPxax);

    // The last row and column stay as they are.
    BitBlt(lhdcDest, lLeft, lTop, lWidth - 1, lHeight - 1, hdcWork, 0, 0, SRCCOPY);

    SelectObject(hdcWork, hBrushOld);
    DeleteObject(hBrush);
    SelectObject(hdcMask, hbmMaskOld);
    DeleteObject(hbmMaskA);
    DeleteObject(hbmMaskB);
    SelectObject(hdcWork, hbmWorkOld);
    DeleteObject(hbmWork);
    // Only the icon's copy was made here; any other source bitmap belongs to the picture or to the
    // caller.
    if (hbmIcon) DeleteObject(hbmIcon);
    DeleteDC(hdcMask);
    DeleteDC(hdcWork);
}

} // namespace orbsoftb
