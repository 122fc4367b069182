// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display a program's windows go to, settled before the toolkit starts: the toolkit
// itself would abort with a text of its own when there is none.
#include <string>

namespace process {

// Whether a display answers for this process: a Wayland compositor at $WAYLAND_DISPLAY or an
// X server at $DISPLAY (or what $QT_QPA_PLATFORM names; its off-screen kinds need none). When
// only one of the two answers, $QT_QPA_PLATFORM is set to it unless the user set it. False
// when none does: the caller says NoDisplayMessage on standard error and ends with status 1.
bool FindDisplay();

// "PROGRAM: cannot open the display (DISPLAY=..., WAYLAND_DISPLAY=...)", with the variables
// as found.
std::string NoDisplayMessage(const std::string& program);

// Both in one: false after the message was written.
bool OpenDisplayOrSay(const std::string& program);

} // namespace process
