// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

#include "viewer/render/icons.h"

namespace orb::window {
namespace {

// Paints the toolbar glyphs, the tree icons and the larger orb picture with plain QPainter calls.
// ToolbarPicture and FillTreeImages pass small lambdas to render::DrawnIcon, which supplies the
// painter, while OrbPicture sets up its own pixmap and painter. The helpers folder, book and sheet
// hold shapes that several icons share, differing in colour or lettering. They use fixed
// coordinates that stay between 0 and 32, and they leave the pen, brush and font they set on the
// painter. Shapes are painted back to front, so the order of the draw calls decides what stays
// visible.
void folder(QPainter& p, QColor c) {
    p.setPen(QPen(c.darker(170), 1.2));
    p.setBrush(c);
    p.drawRect(QRectF(3, 8, 12, 5));
    // The body starts at y 11 while the tab reaches down to 13, so drawing it second hides the
    // tab's lower edge and joins the two.
    p.drawRect(QRectF(3, 11, 26, 17));
}

void book(QPainter& p, QColor cover) {
    p.setPen(QPen(cover.darker(170), 1.2));
    p.setBrush(cover);
    p.drawRect(QRectF(7, 3, 18, 26));
    p.setBrush(Qt::white);
    // The pages reach x 26, one unit past the cover's edge at 25, so they stick out on the right;
    // the pen is still the dark cover colour and outlines them.
    p.drawRect(QRectF(22, 5, 4, 22));
}

void sheet(QPainter& p, QColor band, const char* text) {
    p.setPen(QPen(Qt::darkGray, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 2, 20, 28));
    p.setBrush(band);
    p.drawRect(QRectF(6, 18, 20, 10));
    // The painter's own font is copied and changed, so its family is kept; 8 pixels of bold text
    // fit the band's height of 10.
    QFont f = p.font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    // Text takes its colour from the pen, so the grey outline pen is replaced only after both
    // rectangles are drawn.
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 18, 20, 10), Qt::AlignCenter, QString::fromLatin1(text));
}

} // namespace

QIcon ToolbarPicture(ToolPicture which) {
    switch (which) {
    case ToolPicture::Open:
        return render::DrawnIcon([](QPainter& p) { folder(p, QColor(0xE8, 0xC0, 0x40)); });
    case ToolPicture::Save:
        return render::DrawnIcon([](QPainter& p) {
            p.setPen(QPen(QColor(0x20, 0x30, 0x70), 1.2));
            p.setBrush(QColor(0x40, 0x60, 0xB0));
            p.drawRect(QRectF(4, 4, 24, 24));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 4, 14, 9));
            p.setBrush(QColor(0x20, 0x30, 0x70));
            p.drawRect(QRectF(9, 18, 14, 10));
        });
    case ToolPicture::Print:
        return render::DrawnIcon([](QPainter& p) {
            p.setPen(QPen(Qt::darkGray, 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 3, 14, 10));
            p.setBrush(QColor(0x90, 0x90, 0x90));
            p.drawRect(QRectF(3, 12, 26, 11));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 20, 14, 9));
        });
    case ToolPicture::Search:
        return render::DrawnIcon([](QPainter& p) {
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 3));
            // The handle goes first: the lens edge crosses the diagonal near 19.4 (13 + 9 *
            // 0.707), so the circle drawn next covers the handle's start at 19.
            p.drawLine(QPointF(19, 19), QPointF(28, 28));
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
            p.setBrush(QColor(0xC0, 0xE0, 0xFF));
            p.drawEllipse(QPointF(13, 13), 9, 9);
        });
    case ToolPicture::Backward:
        return render::DrawnIcon(
            [](QPainter& p) { render::DrawArrow(p, false, QColor(0x30, 0x90, 0x30)); });
    case ToolPicture::Forward:
        return render::DrawnIcon(
            [](QPainter& p) { render::DrawArrow(p, true, QColor(0x30, 0x90, 0x30)); });
    case ToolPicture::Previous:
        // A wide button: back along the history.
        return render::DrawnIcon(
            [](QPainter& p) {
                // The offsets step by 24 (4, 28, 52); with 20 for each arrow the last ends at 72,
                // which leaves a margin of 4 in the width of 76, the same as on the left.
                render::DrawArrow(p, false, QColor(0xC0, 0x80, 0x20), 4, 20);
                render::DrawArrow(p, false, QColor(0xC0, 0x80, 0x20), 28, 20);
                render::DrawArrow(p, false, QColor(0xC0, 0x80, 0x20), 52, 20);
            },
            76, render::kIconSide);
    }
    // A value that matches no case gets a null QIcon.
    return {};
}

// Both sides must be positive, since a QPixmap without an area is null and cannot be painted on.
QPixmap OrbPicture(int width, int height) {
    QPixmap pm(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, height);
    field.setColorAt(0, QColor(0x10, 0x20, 0x50));
    field.setColorAt(1, QColor(0x30, 0x50, 0x90));
    // A new QPixmap has undefined contents, so the background has to cover all of it before
    // anything else is drawn.
    p.fillRect(pm.rect(), field);
    // Sizing by the shorter side keeps the orb round and inside the picture: 400 by 300 gives r =
    // 114 around (200, 150).
    const double r = std::min(width, height) * 0.38;
    const QPointF centre(width / 2.0, height / 2.0);
    // The highlight sits up and to the left of the centre, at about (160, 104) for r = 114. The
    // far rim lies some 1.53 r from it, beyond the gradient's 1.3 r, and so takes the last colour.
    QRadialGradient light(centre - QPointF(r * 0.35, r * 0.4), r * 1.3);
    light.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    light.setColorAt(0.25, QColor(0x9F, 0xD0, 0xFF));
    light.setColorAt(1, QColor(0x10, 0x40, 0xA0));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(0xFF, 0xE0, 0x80, 180), 2));
    // Without a brush the ring is only an outline; the gradient brush still set would otherwise
    // paint over the orb again.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r * 1.45, r * 0.42);
    return pm;
}

// Each key given here is the name by which a tree node's picture is found, so renaming one means
// changing its users too.
void FillTreeImages(forms::ImageList& ils) {
    ils.Add("hdb", render::DrawnIcon([](QPainter& p) {
                p.setPen(QPen(QColor(0x40, 0x20, 0x00), 1.2));
                p.setBrush(QColor(0xA0, 0x60, 0x20));
                p.drawEllipse(QRectF(5, 3, 22, 7));
                // The body starts at y 6 and hides the lower part of the first ellipse; the second
                // ellipse comes last, so its whole outline shows on the body.
                p.drawRect(QRectF(5, 6, 22, 20));
                p.drawEllipse(QRectF(5, 22, 22, 7));
            }));
    ils.Add("cfolder", render::DrawnIcon([](QPainter& p) { folder(p, QColor(0xE8, 0xC0, 0x40)); }));
    ils.Add("closedtbook",
            render::DrawnIcon([](QPainter& p) { book(p, QColor(0x30, 0x50, 0xB0)); }));
    // Same shape as closedtbook; only the cover colour, green instead of blue, tells the two
    // apart.
    ils.Add("closednbook",
            render::DrawnIcon([](QPainter& p) { book(p, QColor(0x20, 0xA0, 0x20)); }));
    ils.Add("bmp", render::DrawnIcon([](QPainter& p) {
                p.setPen(QPen(Qt::darkGray, 1.2));
                p.setBrush(QColor(0x80, 0xC0, 0xF0));
                p.drawRect(QRectF(3, 6, 26, 20));
                p.setBrush(QColor(0x30, 0x90, 0x30));
                QPainterPath hill;
                // The outline starts and ends on the frame's bottom corners, (3, 26) and (29, 26),
                // so the filled hills stay inside the picture's frame.
                hill.moveTo(3, 26);
                hill.lineTo(13, 14);
                hill.lineTo(21, 22);
                hill.lineTo(29, 16);
                hill.lineTo(29, 26);
                hill.closeSubpath();
                p.drawPath(hill);
            }));
    ils.Add("exe",
            render::DrawnIcon([](QPainter& p) { sheet(p, QColor(0x20, 0x20, 0x20), "EXE"); }));
    ils.Add("bin",
            render::DrawnIcon([](QPainter& p) { sheet(p, QColor(0x70, 0x70, 0x70), "BIN"); }));
    ils.Add("htm",
            render::DrawnIcon([](QPainter& p) { sheet(p, QColor(0x20, 0x60, 0xC0), "HTM"); }));
    ils.Add("pdf",
            render::DrawnIcon([](QPainter& p) { sheet(p, QColor(0xC0, 0x20, 0x20), "PDF"); }));
    ils.Add("doc",
            render::DrawnIcon([](QPainter& p) { sheet(p, QColor(0x20, 0x40, 0x90), "DOC"); }));
    ils.Add("xls",
            render::DrawnIcon([](QPainter& p) { sheet(p, QColor(0x20, 0x80, 0x40), "XLS"); }));
    ils.Add("zip",
            render::DrawnIcon([](QPainter& p) { sheet(p, QColor(0x90, 0x60, 0x20), "ZIP"); }));
}

} // namespace orb::window
