#pragma once
#include <QCursor>

namespace forms {
// The Qt cursor for a MousePointer number; unknown numbers give the arrow.
QCursor cursorFor(int mousePointer);
} // namespace forms
