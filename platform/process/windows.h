// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window activation and the Enter key on an X11 display, through libxdo. This is the Windows
// service every program gets when the process library is loaded; a test may make its own for
// a display of its choosing.
#include <string>
#include <vector>

#include "platform/services/services.h"

struct xdo; // libxdo's context; its header brings all of Xlib with it

namespace process {

class XWindows : public services::Windows {
  public:
    // display: an X display name; empty takes $DISPLAY at first use. Nothing connects before
    // the first call, so programs that never activate a window never talk to the server.
    explicit XWindows(std::string display = {});
    ~XWindows() override;
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    // The visible top-level window whose title is exactly `title`, byte for byte (the most
    // recently mapped one when there are several), becomes the active window with the input
    // focus. False without a display, without such a window, or when it did not take the
    // focus within a second.
    bool activate(const std::string& title) override;
    // Enter (press and release) to the window activated last; returns once the server has
    // put both events in that window's queue. False when nothing was activated.
    bool sendEnter() override;

  private:
    bool connect();
    unsigned long find(const std::string& title);
    void collect(unsigned long window, const std::string& title, int depth,
                 std::vector<unsigned long>& found);
    bool giveFocus(unsigned long window);

    std::string display_;
    bool tried_ = false;
    xdo* xdo_ = nullptr;
    unsigned long activated_ = 0;
};

} // namespace process
