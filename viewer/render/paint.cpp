// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/render/paint.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "platform/files/files.h"
#include "platform/forms/colour.h"
#include "platform/text/qtext.h"
#include "viewer/render/fonts.h"
#include "viewer/render/icons.h"
#include "viewer/render/link_pictures.h"

namespace orb::render {

// Topics are written against a light page: its system colours come from the light palette on
// screen, in pictures and on paper alike, whatever the desktop's theme.

namespace {

// pen: every text in this colour, and nothing else painted.
void paintOps(QPainter& p, const page::PageOps& ops, const QRectF& dirty, double scale,
              double fontZoom, const QColor* pen) {
    // The dirty area is in device pixels and the operations in twips, so the band is converted
    // back once. The extra twip on each side keeps operations at its very edge.
    const double top = dirty.top() / scale - 1, bottom = dirty.bottom() / scale + 1;
    page::PageFont current;
    // Needed because the first text's font may equal a default PageFont, which would otherwise
    // pass for one already set.
    bool haveFont = false;
    double ascent = 0;
    // One pixel of the screen the page is written for: a rule stays visible on paper.
    const double rule = std::max(1.0, scale * 15);
    for (const page::PageOp& op : ops) {
        switch (op.Op) {
        case page::PageOp::Kind::Clear: {
            // The selection's colour has been filled in by now; clearing the page again would
            // cover it.
            if (pen) break;
            if (auto c = forms::toQColor(op.Colour, forms::LightPalette())) p.fillRect(dirty, *c);
            break;
        }
        case page::PageOp::Kind::Rule: {
            if (pen) break;
            // A rule's ends may come in either order.
            if (std::max(op.Y, op.Y2) < top || std::min(op.Y, op.Y2) > bottom) break;
            auto c = forms::toQColor(op.Colour, forms::LightPalette());
            if (!c) break;
            p.setPen(QPen(*c, rule));
            p.drawLine(QPointF(op.X * scale, op.Y * scale), QPointF(op.X2 * scale, op.Y2 * scale));
            break;
        }
        case page::PageOp::Kind::Text: {
            // Only what reaches into the repainted band: a long page holds far more.
            if (op.Y2 < top || op.Y > bottom) break;
            auto c = forms::toQColor(op.Colour, forms::LightPalette());
            if (!c) break;
            if (!haveFont || !(current == op.Font)) {
                current = op.Font;
                haveFont = true;
                // The zoom goes into a copy, so that current keeps the font as the page names it
                // and the comparison with the next text works.
                page::PageFont zoomed = op.Font;
                zoomed.Size *= fontZoom;
                QFont f = PageQFont(zoomed);
                p.setFont(f);
                // Measured where it is drawn: a printer's pixels are not the screen's.
                ascent = QFontMetricsF(f, p.device()).ascent();
            }
            p.setPen(pen ? *pen : *c);
            // Qt places text by its baseline, while op.Y is the top of the line.
            p.drawText(QPointF(op.X * scale, op.Y * scale + ascent), text::toQString(op.Text));
            break;
        }
        }
    }
}

} // namespace

void PaintOps(QPainter& p, const page::PageOps& ops, const QRectF& dirty, double scale,
              double fontZoom) {
    paintOps(p, ops, dirty, scale, fontZoom, nullptr);
}

// Fills the boxes and then paints the page's texts again in the selection's colour, clipped to
// those boxes, so a letter cut by a box's edge changes colour exactly there. The page itself must
// be painted before.
void PaintSelection(QPainter& p, const page::PageOps& ops, const std::vector<QRectF>& boxes,
                    const QRectF& dirty, double scale, double fontZoom, const QColor& back,
                    const QColor& text) {
    QRegion region;
    for (const QRectF& b : boxes) {
        const QRectF px(b.left() * scale, b.top() * scale, b.width() * scale, b.height() * scale);
        // Rounded outwards to whole pixels, so a box's partly covered edges are included.
        if (px.intersects(dirty)) region += px.toAlignedRect();
    }
    if (region.isEmpty()) return;
    p.save();
    p.setClipRegion(region);
    // One fill over the bounding rectangle is enough, as the clip confines it to the boxes.
    p.fillRect(region.boundingRect(), back);
    paintOps(p, ops, dirty, scale, fontZoom, &text);
    p.restore();
}

// The marks blend with what is already on the device, so the page has to be painted first. current
// is an index into boxes; a value outside them, such as -1, leaves all marks in the plain colour.
void PaintMarks(QPainter& p, const std::vector<QRectF>& boxes, int current, const QRectF& dirty,
                double scale) {
    if (boxes.empty()) return;
    p.save();
    // Multiplying keeps the text readable through the mark, whatever its colour.
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF& b = boxes[i];
        const QRectF px(b.left() * scale, b.top() * scale, b.width() * scale, b.height() * scale);
        if (!px.intersects(dirty)) continue;
        const bool isCurrent = static_cast<int>(i) == current;
        p.fillRect(px, isCurrent ? QColor(0xFF, 0x9A, 0x3C) : QColor(0xFF, 0xE4, 0x5C));
    }
    p.restore();
}

namespace {

// Used both to measure a label in LinkBox and to paint it in PaintLinks, which keeps box and
// caption in step.
page::PageFont labelFont(const page::LinkElement& e) {
    page::PageFont f{e.FontName, e.FontSize};
    f.Underline = true;
    return f;
}

QImage decode(const std::string& bytes) {
    // Shares the caller's bytes without copying them; they stay alive because the reading is
    // finished before this returns.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    // The format is told from the bytes themselves, as there is no file name here to go by.
    reader.setDecideFormatFromContent(true);
    // Bytes that cannot be decoded give a null image, which the callers test for.
    return reader.read();
}

// A label's caption measured for twips: at 1440 dots per inch a pixel is a twip.
QFontMetricsF twipMetrics(const QFont& f) {
    static const QImage twipDevice = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // Qt counts dots per metre: 1440 / 0.0254 is 56692.9, rounded up.
        img.setDotsPerMeterX(56693); // 1440 dpi
        img.setDotsPerMeterY(56693);
        return img;
    }();
    return QFontMetricsF(f, &twipDevice);
}

} // namespace

RecordedLinks::RecordedLinks() {
    // A file passes only when it can be read and decoded in full.
    isPicture = [](const std::string& path) {
        const auto bytes = files::ReadFile(path);
        return bytes && !decode(*bytes).isNull();
    };
}

bool RecordedLinks::LoadPicture(std::int32_t index, const std::string& path) {
    // The base class decides first; a link it refuses costs no reading here.
    if (!RecordingControls::LoadPicture(index, path)) return false;
    const auto bytes = files::ReadFile(path);
    if (!bytes) return false;
    // Keyed by the file's contents, not its path, so the same picture behind several links is
    // decoded once. A failed decoding is remembered as well, as a null image.
    auto it = decoded_.find(*bytes);
    if (it == decoded_.end()) it = decoded_.emplace(*bytes, decode(*bytes)).first;
    if (it->second.isNull()) return false;
    // QImage shares its pixels between copies, so this costs little memory.
    pictures_[index] = it->second;
    return true;
}

QImage RecordedLinks::Picture(std::int32_t index) const {
    const auto it = pictures_.find(index);
    return it == pictures_.end() ? QImage() : it->second;
}

// The box is in twips, and empty when there is no such link. picturePixelTwips says how many twips
// one pixel of a picture covers: at 15, a picture 100 pixels wide takes 1500.
QRectF LinkBox(const RecordedLinks& links, page::LinkArray a, std::int32_t index,
               double picturePixelTwips) {
    const page::RecordingControls::Element* el = links.At(a, index);
    if (!el) return {};
    const page::LinkElement& e = el->Props;
    if (page::IsLabel(a)) {
        const QFontMetricsF fm = twipMetrics(PageQFont(labelFont(e)));
        // A label is as wide as its caption in the underlined font, whatever size the page may
        // have meant for it.
        return {e.Left, e.Top, fm.horizontalAdvance(text::toQString(e.Caption)), fm.height()};
    }
    if (a == page::LinkArray::imgJP) {
        const QSize s = links.Picture(index).size();
        return {e.Left, e.Top, std::max(0, s.width()) * picturePixelTwips,
                std::max(0, s.height()) * picturePixelTwips};
    }
    return {e.Left, e.Top, 315, 315}; // the buttons' designed size
}

void PaintLinks(QPainter& p, const RecordedLinks& links, const QRectF& dirty, double scale,
                double picturePixelTwips) {
    for (page::LinkArray a : page::kLinkArrays)
        for (const auto& [index, e] : links.Loaded(a)) {
            if (!e.Visible) continue;
            const QRectF box = LinkBox(links, a, index, picturePixelTwips);
            // On whole pixels, where the window puts its controls.
            const QRectF px(std::round(box.left() * scale), std::round(box.top() * scale),
                            box.width() * scale, box.height() * scale);
            if (!px.intersects(dirty)) continue;
            if (page::IsLabel(a)) {
                // A label whose back colour does not resolve keeps the page behind it.
                if (auto back = forms::toQColor(e.BackColor, forms::LightPalette()))
                    p.fillRect(px, *back);
                p.setFont(PageQFont(labelFont(e)));
                // Dereferenced unchecked, so both label colours must be ones that toQColor can
                // resolve.
                p.setPen(*forms::toQColor(a == page::LinkArray::lblJT ? page::kJumpLabelColour
                                                                      : page::kNoteLabelColour,
                                          forms::LightPalette()));
                // The box was measured in twips and the font is fitted to this device, so the
                // caption can come out slightly wider; clipping would cut its last letter.
                p.drawText(px, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                           text::toQString(e.Caption));
            } else if (a == page::LinkArray::imgJP) {
                p.drawImage(px, links.Picture(index));
            } else {
                // One pixel of a 96 dpi screen is 15 twips, and the frame is never thinner than
                // one device pixel. At 600 dpi the scale is 600 / 1440, so the edge is 6.25
                // pixels.
                const double edge = std::max(1.0, scale * 15);
                p.fillRect(px, QColor(0xF0, 0xF0, 0xF0));
                p.setPen(QPen(QColor(0x80, 0x80, 0x80), edge));
                // A pen paints to both sides of its line; moving the line in by half the edge
                // keeps the frame inside the box.
                p.drawRect(px.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2));
                // One edge for the frame and one of space: a button of 21 pixels with an edge of 1
                // leaves 17 for its picture.
                const double inset = 2 * edge;
                // Scaled to the button, however fine the device: a printer's pixels are small.
                p.save();
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawPixmap(px.adjusted(inset, inset, -inset, -inset),
                             LinkButtonPicture(a).pixmap(QSize(kIconSide, kIconSide)),
                             QRectF(0, 0, kIconSide, kIconSide));
                p.restore();
            }
        }
}

QImage PageImage(const page::RecordingSurface& page, const RecordedLinks& links, double scale) {
    // Makes one pixel of a picture one pixel of the image, since LinkBox multiplies by this and
    // PaintLinks by scale.
    const double pictureTwips = 1 / scale;
    // The page's own size is the least; texts, rules and visible links that reach beyond it make
    // the image larger.
    double right = page.Width(), bottom = page.Height();
    for (const page::PageOp& op : page.Ops()) {
        bottom = std::max({bottom, op.Y2, op.Y});
        right = std::max({right, op.X2, op.X});
    }
    for (page::LinkArray a : page::kLinkArrays)
        for (const auto& [index, e] : links.Loaded(a)) {
            if (!e.Visible) continue;
            const QRectF box = LinkBox(links, a, index, pictureTwips);
            bottom = std::max(bottom, box.bottom());
            right = std::max(right, box.right());
        }
    // A picture has its limits.
    const int width = std::clamp(static_cast<int>(std::lround(right * scale)), 1, 30000);
    // At least 1, as a painter cannot work on an empty image; what lies beyond 30000 pixels is cut
    // off.
    const int height = std::clamp(static_cast<int>(std::lround(bottom * scale)), 1, 30000);
    QImage img(width, height, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and white remains where the page's colour does not
    // resolve.
    img.fill(Qt::white);
    QPainter p(&img);
    const QRectF all(0, 0, width, height);
    if (auto back = forms::toQColor(page.BackColor(), forms::LightPalette()))
        p.fillRect(all, *back);
    // Must come before the links: a Clear among the operations fills the whole area and would wipe
    // them out.
    PaintOps(p, page.Ops(), all, scale);
    PaintLinks(p, links, all, scale, pictureTwips);
    return img;
}

} // namespace orb::render
