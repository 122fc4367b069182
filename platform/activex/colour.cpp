// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/colour.h"

#include "platform/forms/colour.h"

namespace activex {

HRESULT OleTranslateColor(OLE_COLOR colour, gdi::HPALETTE, gdi::COLORREF* out) {
    switch (colour >> 24) {
    case 0x00:
    case 0x02:
        if (out) *out = colour & 0xFFFFFF;
        return S_OK;
    case 0x80: {
        const auto c = forms::toQColor(colour);
        if (!c) return E_INVALIDARG;
        if (out) *out = gdi::RGB(c->red(), c->green(), c->blue());
        return S_OK;
    }
    default:
        return E_INVALIDARG; // palette indices: no palettes on a true-colour desktop
    }
}

} // namespace activex
