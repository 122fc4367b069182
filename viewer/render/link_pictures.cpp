// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/render/link_pictures.h"

#include <QPainterPath>

#include "viewer/render/icons.h"

namespace orb::render {

// Draws the link buttons' pictures as filled outlines in a square of 32 units, the default side of
// DrawnIcon. LinkButtonPicture chooses the drawing by kind and hands it over as a function, so the
// strokes run when the icon is first needed. DrawArrow serves as one of these drawings and can be
// called with other colours, places and widths.
void DrawArrow(QPainter& p, bool right, QColor c, double x0, double w) {
    QPainterPath path;
    const double mid = 16;
    // The head takes 45% of the width: with x0 4 and w 24 it starts at 4 + 13.2 = 17.2 and ends at
    // 28. Pointing left mirrors this, with the head from 14.8 to 4.
    if (right) {
        path.moveTo(x0, mid - 5);
        path.lineTo(x0 + w * 0.55, mid - 5);
        path.lineTo(x0 + w * 0.55, mid - 11);
        path.lineTo(x0 + w, mid);
        path.lineTo(x0 + w * 0.55, mid + 11);
        path.lineTo(x0 + w * 0.55, mid + 5);
        path.lineTo(x0, mid + 5);
    } else {
        path.moveTo(x0 + w, mid - 5);
        path.lineTo(x0 + w * 0.45, mid - 5);
        path.lineTo(x0 + w * 0.45, mid - 11);
        path.lineTo(x0, mid);
        path.lineTo(x0 + w * 0.45, mid + 11);
        path.lineTo(x0 + w * 0.45, mid + 5);
        path.lineTo(x0 + w, mid + 5);
    }
    path.closeSubpath();
    p.setPen(QPen(c.darker(160), 1.2));
    p.setBrush(c);
    p.drawPath(path);
}

QIcon LinkButtonPicture(page::LinkArray which) {
    switch (which) {
    case page::LinkArray::butJB:
        return DrawnIcon([](QPainter& p) { DrawArrow(p, true, QColor(0x00, 0x00, 0xC0)); });
    case page::LinkArray::butAS:
        return DrawnIcon([](QPainter& p) {
            QPainterPath tri;
            tri.moveTo(8, 4);
            tri.lineTo(28, 16);
            tri.lineTo(8, 28);
            tri.closeSubpath();
            p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1.2));
            p.setBrush(QColor(0x20, 0xB0, 0x20));
            p.drawPath(tri);
        });
    case page::LinkArray::butQV:
        return DrawnIcon([](QPainter& p) {
            p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(16, 16), 13, 8);
            p.setBrush(QColor(0x20, 0x40, 0x90));
            p.drawEllipse(QPointF(16, 16), 5, 5);
        });
    // A null icon.
    default:
        return {};
    }
}

} // namespace orb::render
