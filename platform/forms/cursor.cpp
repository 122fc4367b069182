// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/cursor.h"

namespace forms {

// Turns a pointer number into a Qt cursor through a single switch. Numbers without a case, such as
// 0, 1 and 4, fall to the arrow, so callers need not check the range; 5 and 15 share one cursor.
QCursor cursorFor(int p) {
    switch (p) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    case 15:
        return Qt::SizeAllCursor;
    case 99:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace forms
