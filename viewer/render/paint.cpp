// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/render/paint.h"

#include <QFontMetricsF>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "platform/forms/colour.h"
#include "platform/text/qtext.h"
#include "viewer/render/fonts.h"
#include "viewer/render/link_pictures.h"

namespace orb::render {

// Topics are written against a light page: its system colours come from the light palette on
// screen, in pictures and on paper alike, whatever the desktop's theme.

namespace {

// pen: every text in this colour, and nothing else painted.
void paintOps(QPainter& p, const page::PageOps& ops, const QRectF& dirty, double scale,
              double fontZoom, const QColor* pen) {
    const double top = dirty.top() / scale - 1, bottom = dirty.bottom() / scale + 1;
    page::PageFont current;
    bool haveFont = false;
    double ascent = 0;
    for (const page::PageOp& op : ops) {
        switch (op.Op) {
        case page::PageOp::Kind::Clear: {
            if (pen) break;
            if (auto c = forms::toQColor(op.Colour, forms::LightPalette())) p.fillRect(dirty, *c);
            break;
        }
        case page::PageOp::Kind::Rule: {
            if (pen) break;
            if (std::max(op.Y, op.Y2) < top || std::min(op.Y, op.Y2) > bottom) break;
            auto c = forms::toQColor(op.Colour, forms::LightPalette());
            if (!c) break;
            p.setPen(QPen(*c, 1));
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
                page::PageFont zoomed = op.Font;
                zoomed.Size *= fontZoom;
                QFont f = PageQFont(zoomed);
                p.setFont(f);
                ascent = QFontMetricsF(f).ascent();
            }
            p.setPen(pen ? *pen : *c);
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

void PaintSelection(QPainter& p, const page::PageOps& ops, const std::vector<QRectF>& boxes,
                    const QRectF& dirty, double scale, double fontZoom, const QColor& back,
                    const QColor& text) {
    QRegion region;
    for (const QRectF& b : boxes) {
        const QRectF px(b.left() * scale, b.top() * scale, b.width() * scale, b.height() * scale);
        if (px.intersects(dirty)) region += px.toAlignedRect();
    }
    if (region.isEmpty()) return;
    p.save();
    p.setClipRegion(region);
    p.fillRect(region.boundingRect(), back);
    paintOps(p, ops, dirty, scale, fontZoom, &text);
    p.restore();
}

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

page::PageFont labelFont(const page::LinkElement& e) {
    page::PageFont f{e.FontName, e.FontSize};
    f.Underline = true;
    return f;
}

// What a link control occupies on the page, in twips; fonts and pictures measure in pixels
// of the painting's scale.
QRectF linkBox(page::LinkArray a, const page::LinkElement& e, const QString& picture,
               double scale) {
    if (page::IsLabel(a)) {
        QFontMetricsF fm(PageQFont(labelFont(e)));
        return {e.Left, e.Top, fm.horizontalAdvance(text::toQString(e.Caption)) / scale,
                fm.height() / scale};
    }
    if (a == page::LinkArray::imgJP) {
        const QSize s = QImageReader(picture).size();
        return {e.Left, e.Top, std::max(0, s.width()) / scale, std::max(0, s.height()) / scale};
    }
    return {e.Left, e.Top, 315, 315}; // the buttons' designed size
}

void paintLink(QPainter& p, page::LinkArray a, const page::LinkElement& e,
               const std::string& picturePath, double scale) {
    const QString picture = QString::fromStdString(picturePath);
    const QRectF box = linkBox(a, e, picture, scale);
    const QRectF px(box.left() * scale, box.top() * scale, box.width() * scale,
                    box.height() * scale);
    if (page::IsLabel(a)) {
        if (auto back = forms::toQColor(e.BackColor, forms::LightPalette())) p.fillRect(px, *back);
        p.setFont(PageQFont(labelFont(e)));
        p.setPen(*forms::toQColor(a == page::LinkArray::lblJT ? page::kJumpLabelColour
                                                              : page::kNoteLabelColour,
                                  forms::LightPalette()));
        p.drawText(px, Qt::AlignLeft | Qt::AlignTop, text::toQString(e.Caption));
    } else if (a == page::LinkArray::imgJP) {
        p.drawImage(px, QImage(picture));
    } else {
        p.fillRect(px, QColor(0xF0, 0xF0, 0xF0));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(px.adjusted(0, 0, -1, -1));
        LinkButtonPicture(a).paint(&p, px.adjusted(2, 2, -2, -2).toRect());
    }
}

} // namespace

QImage PageImage(const page::RecordingSurface& page, const page::RecordingControls& links,
                 double scale) {
    double right = page.Width(), bottom = page.Height();
    for (const page::PageOp& op : page.Ops()) {
        bottom = std::max({bottom, op.Y2, op.Y});
        right = std::max({right, op.X2, op.X});
    }
    for (page::LinkArray a : page::kLinkArrays)
        for (const auto& [index, e] : links.Loaded(a)) {
            if (!e.Visible) continue;
            const page::RecordingControls::Element* el = links.At(a, index);
            const QRectF box = linkBox(a, e, QString::fromStdString(el ? el->Picture : ""), scale);
            bottom = std::max(bottom, box.bottom());
            right = std::max(right, box.right());
        }
    // A picture has its limits.
    const int width = std::clamp(static_cast<int>(std::lround(right * scale)), 1, 30000);
    const int height = std::clamp(static_cast<int>(std::lround(bottom * scale)), 1, 30000);
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QRectF all(0, 0, width, height);
    if (auto back = forms::toQColor(page.BackColor(), forms::LightPalette()))
        p.fillRect(all, *back);
    PaintOps(p, page.Ops(), all, scale);
    for (page::LinkArray a : page::kLinkArrays)
        for (const auto& [index, e] : links.Loaded(a)) {
            if (!e.Visible) continue;
            const page::RecordingControls::Element* el = links.At(a, index);
            paintLink(p, a, e, el ? el->Picture : "", scale);
        }
    return img;
}

} // namespace orb::render
