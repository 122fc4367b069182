// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>

// One application object for the whole test program (widgets need it).
inline void ensureApp() {
    static int argc = 1;
    static char name[] = "test_forms";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

// Declare first in a fixture whose members are widgets.
struct AppGuard {
    AppGuard() { ensureApp(); }
};
