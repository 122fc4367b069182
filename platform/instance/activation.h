// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing a window forward the way the desktop allows it: on Wayland a compositor focuses a
// window only for an xdg-activation token that it handed out (to a launcher, or to a window of
// a program the user is working with); on X the window manager is asked through
// _NET_ACTIVE_WINDOW, with the time of the start that asked for it where it is known.
#include <string>

class QWidget;

namespace instance {

// Raises window (restoring it when minimised) and asks for the input focus with token. False
// when the desktop offers no way to ask (no compositor support, no window manager and the
// focus could not be set).
bool ActivateWindow(QWidget* window, const std::string& token);

// On Wayland: a token that lets another program's window take the focus, asked for with this
// window's surface and the last input event it saw (when it saw one). Empty elsewhere, or
// when the compositor gives none within a moment.
std::string RequestActivationToken(QWidget* window, const std::string& appId);

// Hands token to a start of a program on this display, in the variable its toolkit reads
// there: XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X; an empty one hands none.
void TokenToEnvironment(const std::string& token);

// The X server time a startup id carries after "_TIME", or 0.
unsigned long StartupTime(const std::string& startupId);

} // namespace instance
