// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pictures drawn rather than shipped: the link buttons here, the window's toolbar and
// tree icons, all from the same few strokes.
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace orb::render {

inline constexpr int kIconSide = 32;

// A transparent w x h picture painted by draw(QPainter&), antialiased.
template <class Draw> QIcon DrawnIcon(Draw draw, int w = kIconSide, int h = kIconSide) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return QIcon(pm);
}

// A block arrow pointing right or left, w wide from x0, centred on the icon's middle row.
void DrawArrow(QPainter& p, bool right, QColor c, double x0 = 4, double w = 24);

} // namespace orb::render
