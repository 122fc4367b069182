#pragma once
// The window's own pictures, drawn rather than shipped: toolbar glyphs, the three link button
// pictures and the tree's icons by their keys.
#include <QIcon>

#include "platform/forms/controls.h"
#include "viewer/page/controls.h"
#include "viewer/window/softbutton.h"

namespace orb::window {

QIcon ToolbarPicture(ToolPicture which);
// butJB (jump), butAS (start), butQV (quick view); an empty icon for the other arrays.
QIcon LinkButtonPicture(page::LinkArray which);
// hdb, cfolder, closedtbook, closednbook, bmp, exe, bin, htm, pdf, doc, xls, zip.
void FillTreeImages(forms::ImageList& ils);

} // namespace orb::window
