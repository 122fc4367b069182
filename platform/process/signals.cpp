// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/signals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace process {
namespace {

// Written by the handler, read by the event loop; both ends close on exec, so no started
// program can reach them.
int wakeUp[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(wakeUp[1], &c, 1);
}

} // namespace

bool OnTerminationSignals(QObject* owner, std::function<void()> callback) {
    if (wakeUp[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeUp) != 0)
        return false;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner,
                     [callback = std::move(callback)] {
                         char c;
                         while (::read(wakeUp[0], &c, 1) > 0) {
                         }
                         callback();
                     });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

} // namespace process
