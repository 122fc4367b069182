// Loading a database of 32,000 objects, keywords and index entries into the viewer state and
// the tree model, against reading the same file's bytes. Goal: loading within 3x the read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "bench/ratio.h"
#include "platform/files/files.h"
#include "tools/hdbpack/builder.h"
#include "viewer/hdb/loader.h"

namespace {

constexpr int kObjects = 32000;
constexpr int kKeywords = 32000;
constexpr int kClasses = 100;

std::string Word(std::mt19937& rng, int minLen, int maxLen) {
    std::uniform_int_distribution<int> len(minLen, maxLen), letter(0, 25);
    std::string w;
    for (int i = len(rng); i > 0; --i)
        w += static_cast<char>('a' + letter(rng));
    return w;
}

// Every object indexed, so the index has as many entries as there are objects. Objects of a
// class stand together, as an authoring tool writes them; a few are notes and pictures.
hdbpack::Database MakeDatabase() {
    std::mt19937 rng(11);
    hdbpack::Database db;
    db.info = {"Generated", "for the loading benchmark", ""};
    for (int c = 0; c < kClasses; ++c)
        db.classes.push_back("Class " + std::to_string(c) + " " + Word(rng, 4, 20));
    db.objects.reserve(kObjects);
    for (int o = 0; o < kObjects; ++o) {
        const int jid = o + 1;
        const std::int16_t type = o % 10 == 3   ? orb::hdb::kind::Note
                                  : o % 10 == 7 ? orb::hdb::kind::Picture
                                                : orb::hdb::kind::Topic;
        const std::string title =
            Word(rng, 3, 12) + " " + Word(rng, 3, 12) + " " + std::to_string(jid);
        db.objects.push_back(hdbpack::makeObject(type,
                                                 db.classes[std::size_t(o * kClasses / kObjects)],
                                                 title, jid, "{\\rtf1 " + title + "}"));
    }
    db.keywords.reserve(kKeywords);
    for (int k = 0; k < kKeywords; ++k)
        db.keywords.push_back({Word(rng, 3, 18), k % kObjects + 1});
    return db;
}

// The database file, written once per run and removed at exit.
class DatabaseFile {
  public:
    DatabaseFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orb-load-bench.XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) std::abort();
        ::close(fd);
        path_ = pattern;
        if (!hdbpack::build(MakeDatabase()).write(path_)) std::abort();
    }
    ~DatabaseFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};
const std::string& DbPath() {
    static const DatabaseFile file;
    return file.path();
}

void BM_LoadDatabase(benchmark::State& state) {
    const std::string& path = DbPath();
    std::size_t nodes = 0, keywords = 0, index = 0;
    for (auto _ : state) {
        orb::state::ViewerState g;
        orb::hdb::DbModel model;
        g.gDBPath = path;
        if (!g.gDBFile.open(path) || !orb::hdb::loadDatabase(g, model)) {
            state.SkipWithError("the generated database does not load");
            return;
        }
        nodes = model.nodes.size();
        keywords = g.gKeywords.size() - 1;
        index = static_cast<std::size_t>(g.gIndexCount);
        benchmark::DoNotOptimize(model.nodes.data());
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

} // namespace

int main(int argc, char** argv) {
    return orbbench::RunWithRatio(argc, argv, "BM_LoadDatabase", "BM_ReadFile",
                                  "loading / raw read time", 3);
}
