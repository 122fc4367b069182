// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own pictures, drawn rather than shipped: toolbar glyphs and the tree's icons by
// their keys. The link buttons' pictures come with the page's rendering.
#include <QIcon>
#include <QPixmap>

#include "platform/forms/controls.h"
#include "viewer/window/softbutton.h"

namespace orb::window {

QIcon ToolbarPicture(ToolPicture which);
// The program's own picture, for the splash and About windows: a lit orb on a dark blue field.
QPixmap OrbPicture(int width, int height);
// hdb, cfolder, closedtbook, closednbook, bmp, exe, bin, htm, pdf, doc, xls, zip.
void FillTreeImages(forms::ImageList& ils);

} // namespace orb::window
