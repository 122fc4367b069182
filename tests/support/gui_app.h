// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QGuiApplication>

// One GUI application for a test program that paints without widgets (the desktop palette
// needs it).
inline void ensureGuiApp() {
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app =
        QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}
