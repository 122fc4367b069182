// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the event loop until done() holds or a generous bound passes; the caller asserts on
// done(), never on how long it took.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

template <class F> bool pumpUntil(F done, int boundMs = 20000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll, bound;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    bound.setSingleShot(true);
    bound.start(boundMs);
    loop.exec();
    return done();
}

} // namespace testsupport
