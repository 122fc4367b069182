// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/render/fonts.h"

#include <QFontMetricsF>

#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

namespace orb::render {

// Builds the Qt font for a page font and tabulates its metrics in twips. Both MeasureFont
// overloads take their font from PageQFont and pass its metrics to measure, so the layout's widths
// belong to the font that is painted.
QFont PageQFont(const page::PageFont& f) {
    QFont q(text::toQString(f.Name));
    // Qt refuses a point size of zero or less.
    q.setPointSizeF(f.Size > 0 ? f.Size : 1);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setKerning(false);
    return q;
}

namespace {

page::FontTable measure(const QFontMetricsF& fm, double twipsPerPixel) {
    page::FontTable t;
    for (int c = 0; c < 256; ++c) {
        const char32_t u = text::cp1252ToUnicode(static_cast<unsigned char>(c));
        // Control characters take no room. At 96 dpi a pixel is 1440 / 96 = 15 twips, so an
        // advance of 7 pixels is stored as 105.
        t.Widths[static_cast<std::size_t>(c)] =
            (c < 0x20) ? 0 : fm.horizontalAdvance(QChar(char16_t(u))) * twipsPerPixel;
    }
    t.LineHeight = fm.height() * twipsPerPixel;
    t.AverageCharWidth = fm.averageCharWidth() * twipsPerPixel;
    return t;
}

} // namespace

page::FontTable MeasureFont(const page::PageFont& f, double dpi) {
    return measure(QFontMetricsF(PageQFont(f)), 1440.0 / dpi);
}

page::FontTable MeasureFont(const page::PageFont& f, const QPaintDevice& device) {
    // Metrics of a device are read from it, never written.
    QPaintDevice* d = const_cast<QPaintDevice*>(&device);
    return measure(QFontMetricsF(PageQFont(f), d), 1440.0 / device.logicalDpiX());
}

} // namespace orb::render
