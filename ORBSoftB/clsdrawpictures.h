// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button's picture drawing: a bitmap copied unchanged, copied with one colour
// transparent, or drawn greyed for the disabled state. Greying uses DrawState; on a system
// without it the object embosses the picture itself (shadow and highlight outline) from
// then on. Drawing goes into the caller's off-screen context; every context, bitmap and
// brush made here is released again, the caller's picture and bitmap never.
#include <cstdint>

#include "platform/activex/picture.h"
#include "platform/activex/variant.h"
#include "platform/gdi/gdi.h"

namespace orbsoftb {

class clsDrawPictures {
  public:
    clsDrawPictures();  // Class_Initialize
    ~clsDrawPictures(); // Class_Terminate
    clsDrawPictures(const clsDrawPictures&) = delete;
    clsDrawPictures& operator=(const clsDrawPictures&) = delete;

    // lBackColor: what lies behind the picture (used when embossing); with bUseMaskColor,
    // pixels of lMaskColor are transparent.
    void DrawDisabledPicture(gdi::HDC lhdcDest, const activex::Picture& picSource,
                             std::int32_t lLeft, std::int32_t lTop, std::int32_t lWidth,
                             std::int32_t lHeight, gdi::COLORREF lBackColor,
                             activex::VARIANT_BOOL bUseMaskColor, gdi::COLORREF lMaskColor,
                             gdi::HPALETTE lhPal);
    // Both raise error 481 for a picture that is not a bitmap (91 for none).
    void DrawTransparentBitmap(gdi::HDC lhdcDest, const activex::Picture& picSource,
                               std::int32_t lLeft, std::int32_t lTop, std::int32_t lWidth,
                               std::int32_t lHeight, gdi::COLORREF lMaskColor, gdi::HPALETTE lhPal);
    void DrawBitmapToHDC(gdi::HDC lhdcDest, const activex::Picture& picSource, std::int32_t lLeft,
                         std::int32_t lTop, std::int32_t lWidth, std::int32_t lHeight,
                         gdi::HPALETTE lhPal);

    bool NoDrawState() const { return m_bNoDrawState != 0; }

  private:
    void DrawEmbossedPicture(gdi::HDC lhdcDest, std::int32_t lLeft, std::int32_t lTop,
                             std::int32_t lWidth, std::int32_t lHeight, gdi::COLORREF lBackColor,
                             bool bWhiteBackground, const activex::Picture& picSource,
                             gdi::HBITMAP hBitmap);
    // After a DrawState call: true when the function turned out to be missing.
    bool DrawStateMissing();

    gdi::HDC m_hdcScreen = nullptr;
    activex::VARIANT_BOOL m_bNoDrawState = activex::VARIANT_FALSE;
};

} // namespace orbsoftb
