// SPDX-License-Identifier: GPL-3.0-or-later
// Building and walking 32,000 nodes under one class, the shape the loader gives a large
// database: in the node collection alone and in the tree view that shows it. Keys are found
// through a hash and siblings are linked, so both stay linear; a search per node would take
// minutes.
#include "platform/forms/form.h"
#include "platform/forms/nodes.h"
#include "platform/forms/treeview.h"

#include <benchmark/benchmark.h>

#include "bench/qt_main.h"

#include <string>

namespace {

constexpr int kNodes = 32000;

// False when a node was refused.
bool fill(forms::NodeCollection& nodes) {
    if (!nodes.Add("_cClasses", "db", "hdb")) return false;
    if (!nodes.Add("_cClasses", forms::tvwChild, "_cBig", "Big", "cfolder")) return false;
    for (int j = 1; j <= kNodes; ++j)
        if (!nodes.Add("_cBig", forms::tvwChild, "_t" + std::to_string(j), "topic")) return false;
    return true;
}

int walk(const forms::NodeCollection& nodes) {
    int walked = 0;
    for (const forms::Node* n = nodes.Item("_cBig")->Child(); n; n = n->Next())
        ++walked;
    return walked;
}

void BM_BuildNodeCollection(benchmark::State& state) {
    for (auto _ : state) {
        forms::NodeCollection nodes;
        if (!fill(nodes)) {
            state.SkipWithError("a node was refused");
            return;
        }
        benchmark::DoNotOptimize(nodes.Count());
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_BuildNodeCollection)->Unit(benchmark::kMillisecond);

void BM_WalkNodeCollection(benchmark::State& state) {
    forms::NodeCollection nodes;
    if (!fill(nodes)) {
        state.SkipWithError("a node was refused");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(nodes));
    if (walk(nodes) != kNodes) state.SkipWithError("the walk missed nodes");
}
BENCHMARK(BM_WalkNodeCollection)->Unit(benchmark::kMicrosecond);

// Cleared and filled again, hidden meanwhile, as loading another database does.
void BM_FillTreeView(benchmark::State& state) {
    forms::Form form;
    forms::TreeView tvw(&form);
    for (auto _ : state) {
        tvw.Nodes.Clear();
        tvw.setVisible(false);
        if (!fill(tvw.Nodes)) {
            state.SkipWithError("a node was refused");
            return;
        }
        tvw.setVisible(true);
        benchmark::DoNotOptimize(walk(tvw.Nodes));
    }
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_FillTreeView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orbbench::RunWithApplication(argc, argv);
}
