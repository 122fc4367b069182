// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a program's windows have a display to go to, decided by the toolkit's own
// connection. A trial connection of our own before it would decide differently: an X server
// with no other client resets when that connection closes, and refuses the toolkit's, made a
// moment later, during the reset.
#include <string>

namespace process {

// "PROGRAM: cannot open the display (DISPLAY=..., WAYLAND_DISPLAY=...)", with the variables
// as found, in the reader's language.
std::string NoDisplayMessage(const std::string& program);

// Stands around the construction of the application object: where the toolkit finds no
// display there, the program says NoDisplayMessage on standard error and ends with status 1
// instead of the toolkit's abort. What the toolkit says on the way is held and, once the
// display is open (Opened), passed on; without one it is left out.
class DisplayWatch {
  public:
    explicit DisplayWatch(std::string program);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    void Opened();

  private:
    bool watching_ = true;
};

} // namespace process
