// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's fonts on this platform: the Qt font for a page font, and the table of advances
// the layout measures with.
#include <QFont>
#include <QPaintDevice>

#include "viewer/page/surface.h"

namespace orb::render {

// Unkerned: the page's advances are summed per character, so the painted text must not be
// kerned either.
QFont PageQFont(const page::PageFont& f);

// The advances of every code page 1252 character, the line height and the average character
// width, in twips, for text shown at `dpi` logical dots per inch.
page::FontTable MeasureFont(const page::PageFont& f, double dpi);
// The same for text drawn on device (a printer, a PDF writer) at its own resolution.
page::FontTable MeasureFont(const page::PageFont& f, const QPaintDevice& device);

} // namespace orb::render
