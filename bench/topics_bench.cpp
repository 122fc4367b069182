// SPDX-License-Identifier: GPL-3.0-or-later
// hdbtool topics on N equal keywords whose JID has N titled index entries: N x N rows for the
// sorted title list, 125,316 at N = 354. Filled at once they cost a sort, so four times the
// rows take a little over four times as long; filled one at a time, sixteen times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "tools/hdbpack/builder.h"
#include "tools/hdbpack/image.h"
#include "tools/hdbtool/tool.h"

namespace {

// The entries are objects of a class the file does not have: they are in the index but not in
// the tree, where their shared JID would be a repeated key.
std::string MakeDatabase(int n) {
    hdbpack::Database db;
    db.classes = {"Main"};
    for (int i = 0; i < n; ++i)
        db.objects.push_back(hdbpack::makeObject(
            orb::hdb::kind::Topic, "Elsewhere", "Entry " + std::to_string(n - i), 7, "{\\rtf1 x}"));
    for (int k = 0; k < n; ++k)
        db.keywords.push_back({"same", 7});
    std::string path =
        (std::filesystem::temp_directory_path() / "orb-topics-bench.XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) std::abort();
    ::close(fd);
    if (!hdbpack::build(db).write(path)) std::abort();
    return path;
}

void BM_TopicsOfEqualKeywords(benchmark::State& state) {
    const std::string path = MakeDatabase(static_cast<int>(state.range(0)));
    std::istringstream in;
    std::size_t rows = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        hdbtool::Io io{in, out, err};
        if (hdbtool::cmdTopics({path, "0"}, io) != hdbtool::kOk) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        const std::string listed = out.str();
        rows = static_cast<std::size_t>(std::count(listed.begin(), listed.end(), '\n'));
    }
    std::remove(path.c_str());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TopicsOfEqualKeywords)->Arg(177)->Arg(354)->Arg(708)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
