// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/display.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <wayland-client.h>

#include <X11/Xlib.h>

namespace process {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool waylandAnswers() {
    if (variable("WAYLAND_DISPLAY").empty()) return false;
    wl_display* d = wl_display_connect(nullptr);
    if (!d) return false;
    wl_display_disconnect(d);
    return true;
}

bool xAnswers() {
    const std::string name = variable("DISPLAY");
    if (name.empty()) return false;
    Display* d = XOpenDisplay(name.c_str());
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

std::string shown(const char* name) {
    const char* value = std::getenv(name);
    return std::string(name) + (value ? "=" + std::string(value) : " not set");
}

} // namespace

bool FindDisplay() {
    const std::string chosen = variable("QT_QPA_PLATFORM");
    for (std::string_view drawnOffScreen : {"offscreen", "minimal", "vnc", "eglfs", "linuxfb"})
        if (chosen.rfind(drawnOffScreen, 0) == 0) return true;
    const bool wayland = waylandAnswers();
    const bool x = xAnswers();
    if (!chosen.empty()) {
        return (chosen.find("wayland") != std::string::npos && wayland) ||
               (chosen.find("xcb") != std::string::npos && x);
    }
    // With both, the toolkit's own choice stands (it follows the session's type).
    if (wayland != x) ::setenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb", 1);
    return wayland || x;
}

std::string NoDisplayMessage(const std::string& program) {
    return program + ": cannot open the display (" + shown("DISPLAY") + ", " +
           shown("WAYLAND_DISPLAY") + ")";
}

bool OpenDisplayOrSay(const std::string& program) {
    if (FindDisplay()) return true;
    std::fprintf(stderr, "%s\n", NoDisplayMessage(program).c_str());
    return false;
}

} // namespace process
