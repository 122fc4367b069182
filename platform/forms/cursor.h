// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QCursor>

namespace forms {

// Mouse pointers by their number (MousePointer properties and Screen.MousePointer).
enum MousePointerKind : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeAll = 5,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
};

// The Qt cursor for a MousePointer number; unknown numbers give the arrow.
QCursor cursorFor(int mousePointer);

} // namespace forms
