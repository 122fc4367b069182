// SPDX-License-Identifier: GPL-3.0-or-later
// Input built to be slow: the RTF reader and the tag stripper must take about as long as for
// ordinary input of the same size, never time that grows with the nesting or with the number
// of tags. (Huge section bounds in a header are measured in load_bench.cpp.) A topic with
// many index entries for its JID costs one read of its text, however many there are. Resolving
// a lower-cased path takes time in proportion to its length, whatever case variants of its
// directories there are.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/rtf/rtf.h"
#include "tools/hdbpack/builder.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/topic.h"
#include "viewer/state/invocation.h"

namespace {

// ---- the RTF reader

void BM_RtfDeepNesting(benchmark::State& state) {
    const std::string deep =
        "{\\rtf1 " + std::string(200000, '{') + "x" + std::string(200000, '}') + "y}z";
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(deep).text);
}
BENCHMARK(BM_RtfDeepNesting)->Unit(benchmark::kMillisecond);

void BM_RtfManyFonts(benchmark::State& state) {
    std::string manyFonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 20000; ++i)
        manyFonts += "{\\f" + std::to_string(i) + " F;}";
    manyFonts += "}" + std::string(100000, 'z') + "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(manyFonts).text);
}
BENCHMARK(BM_RtfManyFonts)->Unit(benchmark::kMillisecond);

void BM_RtfLongControlWord(benchmark::State& state) {
    const std::string longWord = "{\\rtf1\\" + std::string(100000, 'a') + "1 x}";
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(longWord).text);
}
BENCHMARK(BM_RtfLongControlWord)->Unit(benchmark::kMillisecond);

// ---- stripping tags

void BM_StripJumpTagsWithoutCommas(benchmark::State& state) {
    std::string text;
    for (int k = 0; k < 200000; ++k)
        text += "<jt>";
    text += ",";
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::hdb::StripTags(std::string_view(text)));
}
BENCHMARK(BM_StripJumpTagsWithoutCommas)->Unit(benchmark::kMillisecond);

// ---- one JID, many index entries

struct NoEditor : orb::hdb::TopicEditor {
    void setTextRTF(const std::string&) override {}
};

// `entries` topics whose index entries all name JID 2 and the whole file as their text, padded
// with a topic text to about 4 MB.
std::string ManyEntriesFile(int entries) {
    hdbpack::Database db;
    db.classes = {"Main"};
    for (int i = 0; i < entries; ++i)
        db.objects.push_back(hdbpack::makeObject(orb::hdb::kind::Topic, "Main", "T", i + 1, "x"));
    db.objects.back().content = "{\\rtf1 " + std::string(4 << 20, 'a') + "}";
    hdbpack::Layout layout;
    hdbpack::Image img = hdbpack::build(db, &layout);
    const auto size = static_cast<std::int32_t>(img.bytes().size());
    for (const hdbpack::Layout::Entry& e : layout.entries) {
        orb::hdb::HDBIndexEntry entry = orb::hdb::decodeIndexEntry(img.at(e.indexRec));
        entry.JID = 2;
        entry.TextFirstRec = 1;
        entry.TextLength = size;
        img.put(e.indexRec, entry);
    }
    std::string path = "/tmp/orb-bench-entries-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::close(fd);
    img.write(path);
    return path;
}

// The argument is the number of entries for the JID: the time stays that of one text read.
void BM_GetTopicManyEntriesForOneJID(benchmark::State& state) {
    const std::string path = ManyEntriesFile(static_cast<int>(state.range(0)));
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
    NoEditor editor;
    if (!g.gDBFile.open(path) || !orb::hdb::loadDatabase(g, model)) {
        state.SkipWithError("the database does not load");
        ::unlink(path.c_str());
        return;
    }
    for (auto _ : state) {
        g.gJID = 2;
        orb::hdb::GetTopic(g, editor);
        benchmark::DoNotOptimize(g.gTopicText.data());
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(g.gDBFile.length()) / (1 << 20);
    ::unlink(path.c_str());
}
BENCHMARK(BM_GetTopicManyEntriesForOneJID)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

// ---- resolving a lower-cased path

// The argument is the number of "/pod/.." pairs between a directory that holds both "pod" and
// "Pod" and a file that is not there: time in proportion to it, where trying every way down
// doubled with each pair.
void BM_ResolvePathCaseDotDots(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string base = "/tmp/orb-bench-resolve-XXXXXX";
    if (!::mkdtemp(base.data())) {
        state.SkipWithError("no scratch directory");
        return;
    }
    fs::create_directories(base + "/perl/5.36.0/pod");
    fs::create_directories(base + "/perl/5.36.0/Pod");
    std::string path = base + "/perl/5.36.0";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        path += "/pod/..";
    path += "/zz.hdb";
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::state::ResolvePathCase(path));
    state.counters["chars"] = static_cast<double>(path.size() - base.size());
    fs::remove_all(base);
}
BENCHMARK(BM_ResolvePathCaseDotDots)
    ->Arg(5)
    ->Arg(20)
    ->Arg(80)
    ->Arg(320)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
