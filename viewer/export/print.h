// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A topic on paper or in a PDF file, as the page shows it: laid out by the page's own layout
// for the width of the paper's printable area, measured at the printer's resolution, painted
// by the page's renderer, and cut into pages between lines, never through one. Each page has
// the topic's title at its head and its number at its foot.
#include <QPagedPaintDevice>
#include <QPainter>

#include <string>
#include <vector>

#include "viewer/export/topic_layout.h"

namespace orb::exporting {

// A stretch of the laid-out page, in twips from its top.
struct Band {
    double Top = 0, Bottom = 0;
    bool operator==(const Band&) const = default;
};

// The stretches each paper page shows, pageHeight twips at most, for a page whose lines
// (text, labels, buttons) and pictures cover the bands given. A page ends between lines; a
// picture moves to the next page whole when that is possible, and a line or picture taller
// than a page is cut where the page ends.
std::vector<Band> Paginate(const std::vector<Band>& lines, const std::vector<Band>& pictures,
                           double pageHeight);

// What a printout is made of.
struct TopicToPrint {
    const state::ViewerState& db; // the open database the topic's pictures come from
    std::string rtf;              // the hidden editor's text: RTF or plain, with its tags
    page::PageFont font;          // the topic's font
    std::string title;            // code page 1252; the head of every page
};

// The topic laid out for a printable area `width` twips wide with text measured on `device`,
// and cut into pages `bodyHeight` twips high.
struct PrintLayout {
    PrintLayout(const TopicToPrint& topic, const QPaintDevice& device, double width,
                double bodyHeight);
    page::TableMetrics metrics;
    LaidOutTopic laidOut;
    std::vector<Band> pages;
    page::PageOps ops; // the drawing to paint: what no link control covers
    double width;
};

// Paints one band of the layout with its top at the painter's origin, clipped to the band;
// the page's background fills fillHeight twips at least.
void PaintBand(QPainter& p, const PrintLayout& layout, const Band& band, double fillHeight = 0);

// Prints every page on device (a printer set up by its dialog, or a PDF writer). False when
// the device cannot be painted on.
bool PrintTopic(QPagedPaintDevice& device, const TopicToPrint& topic);

// Who made the database, as far as it says: its first information line that is not blank.
std::string DatabaseAuthor(const state::ViewerState& g);

// The PDF of the topic, on A4 or on Letter as the locale measures paper, with the title and
// the author in its metadata. "" when written, else why not.
std::string WritePdf(const std::string& path, const TopicToPrint& topic, const std::string& author);

} // namespace orb::exporting
