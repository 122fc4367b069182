// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OLE colours to plain RGB: 0x00BBGGRR stays, 0x80000000 + index is the desktop palette's
// system colour, 0x02BBGGRR (palette-relative RGB) is its RGB part.
#include "platform/activex/com.h"
#include "platform/activex/variant.h"
#include "platform/gdi/gdi.h"

namespace activex {

HRESULT OleTranslateColor(OLE_COLOR colour, gdi::HPALETTE palette, gdi::COLORREF* out);

} // namespace activex
