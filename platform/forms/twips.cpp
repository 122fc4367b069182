// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace forms {

// Converts lengths by way of the inch, at a given DPI: at 96 DPI, 15 twips make one pixel.
double logicalDpi() {
    // The cast yields null without an application or with a console-only one, where no screen can
    // be asked.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInchY();
    return 96.0;
}

int twipsToPixels(int twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int pixelsToTwips(int pixels, double dpi) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

double twipsToPixelsF(double twips, double dpi) {
    return twips * dpi / kTwipsPerInch;
}

} // namespace forms
