// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pictures drawn rather than shipped: the link buttons here, the window's toolbar and
// tree icons, all from the same few strokes; and icons made only when they are shown, since a
// window sets up many it may never show.
#include <functional>
#include <utility>
#include <vector>

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>

namespace orb::render {

inline constexpr int kIconSide = 32;

// A transparent w x h picture painted by draw(QPainter&), antialiased, when first shown, and
// kept from then on.
QIcon DrawnIcon(std::function<void(QPainter&)> draw, int w = kIconSide, int h = kIconSide);

// An icon that is looked up afresh at each use and dropped after it: for a large icon that is
// rarely asked for, such as the program's own in every size, which the desktop takes once per
// window. Null when make() gives a null icon.
QIcon UnkeptIcon(std::function<QIcon()> make);

// One picture file per side in pixels, each read only when that size is asked for, and not
// kept. Null when files is empty.
QIcon SizedFilesIcon(std::vector<std::pair<int, QString>> files);

// A block arrow pointing right or left, w wide from x0, centred on the icon's middle row.
void DrawArrow(QPainter& p, bool right, QColor c, double x0 = 4, double w = 24);

} // namespace orb::render
