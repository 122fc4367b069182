// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's zoom, in percent of the sizes its topics name: the steps Zoom In and Zoom Out
// go through, from 50 to 300.
#include <array>

namespace orb::reading {

inline constexpr std::array<int, 12> kZoomSteps{50,  67,  80,  90,  100, 110,
                                                125, 150, 175, 200, 250, 300};
inline constexpr int kNormalZoom = 100;

// The next step up (+1) or down (-1) from percent, which need not be a step itself; at either
// end it stays there.
int ZoomStep(int percent, int direction);
// A stored zoom brought into the range; one outside it (or nonsense) is 100.
int ValidZoom(int percent);

} // namespace orb::reading
