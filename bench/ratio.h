// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the benchmarks and prints how one's time compares with another's against its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orbbench {

// Keeps each benchmark's time per iteration; with repetitions, the median (a shared machine
// makes single runs noisy).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration && !medians.count(name))
                times[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times[name] = r.GetAdjustedRealTime();
                medians.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> medians;
    std::map<std::string, double> times;
};

// "label: time of a / time of b (goal <= goal)" when both ran.
inline void PrintRatio(const RatioReporter& r, const char* a, const char* b, const char* label,
                       double goal) {
    const auto ta = r.times.find(a), tb = r.times.find(b);
    if (ta != r.times.end() && tb != r.times.end() && tb->second > 0)
        std::printf("%s: %.3f (goal <= %g)\n", label, ta->second / tb->second, goal);
}

// The benchmarks the command line selects, then their ratio as PrintRatio gives it.
inline int RunWithRatio(int argc, char** argv, const char* a, const char* b, const char* label,
                        double goal) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, a, b, label, goal);
    benchmark::Shutdown();
    return 0;
}

} // namespace orbbench
