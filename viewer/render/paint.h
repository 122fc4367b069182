// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting what a layout recorded: the page's drawing operations, and for pictures of a whole
// page (the layout tool) its link controls as well. Everything is placed in twips and painted
// at the scale the caller gives, so a screen, an image or a printer can take the same page.
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "viewer/page/controls.h"
#include "viewer/page/surface.h"

namespace orb::render {

// Paints the operations that reach into `dirty` (in pixels of the painter), in order; text
// in fonts fontZoom times the size the page names (a zoomed page was laid out so).
void PaintOps(QPainter& p, const page::PageOps& ops, const QRectF& dirty, double pixelsPerTwip,
              double fontZoom = 1);

// A selection over the painted page: the boxes (twips) filled with `back`, and the text that
// lies in them painted again in `text` (a highlight and the text on it).
void PaintSelection(QPainter& p, const page::PageOps& ops, const std::vector<QRectF>& boxes,
                    const QRectF& dirty, double pixelsPerTwip, double fontZoom, const QColor& back,
                    const QColor& text);

// Marks boxes (twips) that reach into `dirty` as if a highlighter went over the drawn page:
// light colours take the mark's colour, dark text stays dark. The box at `current` (an
// index, or -1) is marked more strongly.
void PaintMarks(QPainter& p, const std::vector<QRectF>& boxes, int current, const QRectF& dirty,
                double pixelsPerTwip);

// The link controls a layout placed, recorded for painting away from the window: each picture
// is kept as it was loaded, since the pictures a layout loads within one second share one
// temporary file. Pictures are decoded by their content, whatever the file's name.
class RecordedLinks : public page::RecordingControls {
  public:
    RecordedLinks();
    bool LoadPicture(std::int32_t index, const std::string& path) override;
    // The picture of imgJP element index; null when it has none.
    QImage Picture(std::int32_t index) const;

  private:
    std::map<std::int32_t, QImage> pictures_;
    std::map<std::string, QImage> decoded_; // by bytes: one decoding per picture shown
};

// What a visible link control covers, in twips. picturePixelTwips: the size of a picture's
// pixel on the page, 1440 / the screen's logical dots per inch, so a printed picture keeps the
// size its author saw it at on the screen.
QRectF LinkBox(const RecordedLinks& links, page::LinkArray a, std::int32_t index,
               double picturePixelTwips);

// Paints the visible link controls (labels, buttons, pictures) that reach into `dirty` (in
// pixels of the painter), in the order of the arrays.
void PaintLinks(QPainter& p, const RecordedLinks& links, const QRectF& dirty, double pixelsPerTwip,
                double picturePixelTwips);

// The page as one picture, at least `height` twips tall and as tall as what is drawn or
// placed on it: its operations, then its visible link controls (labels, buttons, pictures).
QImage PageImage(const page::RecordingSurface& page, const RecordedLinks& links,
                 double pixelsPerTwip);

} // namespace orb::render
