// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of the main window as the About box lists them: every menu command with its keys,
// read from the menus themselves so the list says what the menus do, and the keys of the page.
#include <string>

namespace orb::window {

class frmorb;

// Code page 1252 text, one command a line.
std::string KeyList(const frmorb& f);

} // namespace orb::window
