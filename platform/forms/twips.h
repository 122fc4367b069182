// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs think in twips (1440 per inch); Qt places widgets in pixels. This is the one
// conversion between them, at the screen's logical DPI.
namespace forms {

constexpr int kTwipsPerInch = 1440;

// The primary screen's logical DPI, 96 without a screen (tests, tools).
double logicalDpi();

// Rounded to the nearest pixel / twip, halves away from zero.
int twipsToPixels(int twips, double dpi = logicalDpi());
int pixelsToTwips(int pixels, double dpi = logicalDpi());
// Unrounded, for measuring (a wrap margin is not a whole pixel).
double twipsToPixelsF(double twips, double dpi = logicalDpi());

} // namespace forms
