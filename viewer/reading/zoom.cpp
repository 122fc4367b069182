// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/reading/zoom.h"

namespace orb::reading {

// Walks the ascending kZoomSteps from a percent that ValidZoom has first made usable: 105 goes up
// to 110 or down to 100, and 400 counts as 100.
int ZoomStep(int percent, int direction) {
    percent = ValidZoom(percent);
    if (direction > 0) {
        for (int s : kZoomSteps)
            if (s > percent) return s;
        return kZoomSteps.back();
    }
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < percent) return *it;
    return kZoomSteps.front();
}

int ValidZoom(int percent) {
    return percent >= kZoomSteps.front() && percent <= kZoomSteps.back() ? percent : kNormalZoom;
}

} // namespace orb::reading
