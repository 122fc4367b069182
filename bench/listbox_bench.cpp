// SPDX-License-Identifier: GPL-3.0-or-later
// The keyword search's sorted title list: K equal keywords times I titled index entries make
// K x I rows, 250,000 of them here. Added at once they cost a sort; added one at a time each
// shifts the rows after it, which grows with the square of their number.
#include "platform/forms/form.h"
#include "platform/forms/listbox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/qt_main.h"

namespace {

// Titles as stored: 80 characters, padded; many repeat, as the same topics come again for each
// equal keyword.
std::vector<forms::ListBox::NewItem> Titles(std::int64_t n) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> letter(0, 25), len(4, 30);
    std::vector<std::string> topics(1000);
    for (std::string& t : topics) {
        for (int i = len(rng); i > 0; --i)
            t += static_cast<char>((i % 7 == 0 ? 'A' : 'a') + letter(rng));
        t.resize(80, ' ');
    }
    std::vector<forms::ListBox::NewItem> items;
    for (std::int64_t i = 0; i < n; ++i)
        items.push_back(
            {topics[static_cast<std::size_t>(i) % topics.size()], static_cast<std::int32_t>(i)});
    return items;
}

// The second argument: 0 the titles as they come, 1 ascending, 2 descending. Added at once, any
// order costs the same sort.
void BM_SortedListAddAtOnce(benchmark::State& state) {
    auto items = Titles(state.range(0));
    auto byText = [](const auto& a, const auto& b) { return a.text < b.text; };
    if (state.range(1) == 1) std::sort(items.begin(), items.end(), byText);
    if (state.range(1) == 2) std::sort(items.rbegin(), items.rend(), byText);
    forms::Form form;
    for (auto _ : state) {
        forms::ListBox list(&form);
        list.setSorted(true);
        list.AddItems(items);
        benchmark::DoNotOptimize(list.ListCount());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SortedListAddAtOnce)
    ->ArgsProduct({{25000, 250000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// For comparison, at a tenth of the rows: what adding them one by one costs.
void BM_SortedListAddOneByOne(benchmark::State& state) {
    const auto items = Titles(state.range(0));
    forms::Form form;
    for (auto _ : state) {
        forms::ListBox list(&form);
        list.setSorted(true);
        for (const auto& item : items) {
            list.AddItem(item.text);
            list.setItemData(list.NewIndex(), item.data);
        }
        benchmark::DoNotOptimize(list.ListCount());
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SortedListAddOneByOne)->Arg(25000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return orbbench::RunWithApplication(argc, argv);
}
