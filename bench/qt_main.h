// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main of a benchmark program that makes widgets: an application first, on the offscreen
// platform unless another one is asked for.
#include <QApplication>
#include <benchmark/benchmark.h>

namespace orbbench {

inline int RunWithApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace orbbench
