// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM and SIGINT as an event of the program's event loop: the handler only wakes the
// loop, and the callback runs there like any other event, so a program can end through its
// own shutdown instead of being cut off.
#include <QObject>

#include <functional>

namespace process {

// Calls `onSignal` from the event loop of `owner`'s thread after each SIGTERM or SIGINT, for as
// long as `owner` lives. Returns false when the signals cannot be taken over. One owner per
// process is enough; each call adds one.
bool OnTerminationSignals(QObject* owner, std::function<void()> onSignal);

} // namespace process
