// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a database of 32,000 objects, keywords and index entries into the viewer state and
// the tree model, against reading the same file's bytes. Goal: loading within 3x the read.
// And a header whose index span claims two billion records: the bounds are clamped to the
// file, so it loads as quickly as with the exact span.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "bench/ratio.h"
#include "bench/words.h"
#include "platform/files/files.h"
#include "tools/hdbpack/builder.h"
#include "tools/hdbpack/image.h"
#include "viewer/hdb/loader.h"

namespace {

constexpr int kObjects = 32000;
constexpr int kKeywords = 32000;
constexpr int kClasses = 100;

using orbbench::RandomWord;

// Every object indexed, so the index has as many entries as there are objects. Objects of a
// class stand together, as an authoring tool writes them; a few are notes and pictures.
hdbpack::Database MakeDatabase() {
    std::mt19937 rng(11);
    hdbpack::Database db;
    db.info = {"Generated", "for the loading benchmark", ""};
    for (int c = 0; c < kClasses; ++c)
        db.classes.push_back("Class " + std::to_string(c) + " " + RandomWord(rng, 4, 20));
    db.objects.reserve(kObjects);
    for (int o = 0; o < kObjects; ++o) {
        const int jid = o + 1;
        const std::int16_t type = o % 10 == 3   ? orb::hdb::kind::Note
                                  : o % 10 == 7 ? orb::hdb::kind::Picture
                                                : orb::hdb::kind::Topic;
        const std::string title =
            RandomWord(rng, 3, 12) + " " + RandomWord(rng, 3, 12) + " " + std::to_string(jid);
        db.objects.push_back(hdbpack::makeObject(type,
                                                 db.classes[std::size_t(o * kClasses / kObjects)],
                                                 title, jid, "{\\rtf1 " + title + "}"));
    }
    db.keywords.reserve(kKeywords);
    for (int k = 0; k < kKeywords; ++k)
        db.keywords.push_back({RandomWord(rng, 3, 18), k % kObjects + 1});
    return db;
}

// A database file, removed with this object.
class DatabaseFile {
  public:
    explicit DatabaseFile(const hdbpack::Image& image) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orb-load-bench.XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) std::abort();
        ::close(fd);
        path_ = pattern;
        if (!image.write(path_)) std::abort();
    }
    ~DatabaseFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
// The generated database, written once per run.
const std::string& DbPath() {
    static const DatabaseFile file(hdbpack::build(MakeDatabase()));
    return file.path();
}

// False, with the benchmark skipped, when the file does not load.
bool Load(benchmark::State& state, const std::string& path, orb::state::ViewerState& g,
          orb::hdb::DbModel& model) {
    g.gDBPath = path;
    if (g.gDBFile.open(path) && orb::hdb::loadDatabase(g, model)) return true;
    state.SkipWithError("the generated database does not load");
    return false;
}

void BM_LoadDatabase(benchmark::State& state) {
    const std::string& path = DbPath();
    std::size_t nodes = 0, keywords = 0, index = 0;
    for (auto _ : state) {
        orb::state::ViewerState g;
        orb::hdb::DbModel model;
        if (!Load(state, path, g, model)) return;
        nodes = model.nodes.size();
        keywords = g.gKeywords.size() - 1;
        index = static_cast<std::size_t>(g.gIndexCount);
        benchmark::DoNotOptimize(model.nodes.objects.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["keywords"] = static_cast<double>(keywords);
    state.counters["index"] = static_cast<double>(index);
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state) {
    const std::string& path = DbPath();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto data = files::ReadFile(path);
        if (!data) {
            state.SkipWithError("cannot read the generated database");
            return;
        }
        bytes = data->size();
        benchmark::DoNotOptimize(data->data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// One class, no objects and two index entries, under a header that claims an index span of
// `span` records.
hdbpack::Image IndexImage(std::int32_t span) {
    using namespace orb::hdb;
    HDBHeader h;
    h.ObjectFirst = h.KeywordFirst = 10;
    h.ObjectLast = h.KeywordLast = 9;
    h.ClassFirst = 10, h.ClassLast = INT32_MAX;
    h.IndexFirst = 40, h.IndexSpan = span;
    h.FontName = "Arial";
    h.FontSize = 10;
    hdbpack::Image img;
    img.put(1, h);
    img.put(10, HDBClass{3, "Main"});
    img.put(40, HDBIndexEntry{1, 5, 0, 0, 0});
    img.put(41, HDBIndexEntry{1, 6, 0, 0, 0});
    return img;
}

// The argument is the claimed span; 1 is exact.
void BM_LoadIndexSpan(benchmark::State& state) {
    const DatabaseFile file(IndexImage(static_cast<std::int32_t>(state.range(0))));
    for (auto _ : state) {
        orb::state::ViewerState g;
        orb::hdb::DbModel model;
        if (!Load(state, file.path(), g, model)) return;
        benchmark::DoNotOptimize(g.gIndexRecNo.data());
    }
}
BENCHMARK(BM_LoadIndexSpan)->Arg(1)->Arg(2000000000)->Arg(INT32_MAX)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return orbbench::RunWithRatio(argc, argv, "BM_LoadDatabase", "BM_ReadFile",
                                  "loading / raw read time", 3);
}
