// SPDX-License-Identifier: GPL-3.0-or-later
// How long the tools take to start and to do a small job, as whole processes: hdbtool
// --version against hdbpack --version (goal: at most 2x), hdbtool show of a topic of 1 MB of
// RTF against Debian's unrtf --text on the same RTF (goal: at most 0.1x), and orb --version.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

#include "bench/process.h"
#include "bench/ratio.h"
#include "tests/support/scratch_dir.h"
#include "tools/hdbpack/builder.h"
#include "tools/hdbpack/image.h"

namespace {

// About a megabyte of RTF as a topic holds it: a font and a colour table, paragraphs of words
// with bold, italic and coloured runs.
std::string BigRtf() {
    std::mt19937 rng(3);
    const char* words[] = {"topic",  "page", "jump",    "label",  "note",  "picture",  "class",
                           "object", "tree", "keyword", "search", "index", "database", "reader"};
    std::uniform_int_distribution<int> word(0, 13), run(0, 99), length(20, 60);
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 ";
    while (rtf.size() < 1000000) {
        for (int i = length(rng); i > 0; --i) {
            const std::string w = words[word(rng)];
            const int r = run(rng);
            rtf += r < 5   ? "{\\b " + w + "}"
                   : r < 8 ? "{\\i " + w + "}"
                   : r < 9 ? "{\\cf1 " + w + "}"
                           : w;
            rtf += ' ';
        }
        rtf += "\\par\n";
    }
    return rtf + "}";
}

// The topic as a database and as an RTF file, in a folder removed with this object.
class Files {
  public:
    Files() {
        const std::string text = BigRtf();
        folder_.write("topic.rtf", text);
        hdbpack::Database db;
        db.classes = {"Main"};
        db.objects.push_back(hdbpack::makeObject(orb::hdb::kind::Topic, "Main", "Big", 1, text));
        if (!hdbpack::build(db).write(hdb())) std::abort();
    }
    std::string rtf() const { return folder_.file("topic.rtf"); }
    std::string hdb() const { return folder_.file("topic.hdb"); }

  private:
    testsupport::ScratchDir folder_{"orb-startup-bench-"};
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

void Time(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        const orbbench::ProcessRun r = orbbench::RunProcess(argv);
        if (r.status != 0) {
            state.SkipWithError((argv[0] + " failed").c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
    }
}

void BM_HdbtoolVersion(benchmark::State& state) {
    Time(state, {ORB_HDBTOOL, "--version"});
}
void BM_HdbpackVersion(benchmark::State& state) {
    Time(state, {ORB_HDBPACK, "--version"});
}
void BM_OrbVersion(benchmark::State& state) {
    Time(state, {ORB_VIEWER, "--version"});
}
void BM_HdbtoolShow(benchmark::State& state) {
    Time(state, {ORB_HDBTOOL, "show", TheFiles().hdb(), "1"});
}
void BM_UnrtfText(benchmark::State& state) {
    if (::access("/usr/bin/unrtf", X_OK) != 0) {
        state.SkipWithError("unrtf is not installed (scripts/deps.sh installs it)");
        return;
    }
    Time(state, {"/usr/bin/unrtf", "--text", TheFiles().rtf()});
}
BENCHMARK(BM_HdbtoolVersion)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HdbpackVersion)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrbVersion)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HdbtoolShow)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnrtfText)->UseManualTime()->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    orbbench::MeasureIfAsked(argc, argv);
    benchmark::Initialize(&argc, argv);
    orbbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    orbbench::PrintRatio(reporter, "BM_HdbtoolVersion", "BM_HdbpackVersion",
                         "hdbtool --version / hdbpack --version", 2);
    orbbench::PrintRatio(reporter, "BM_HdbtoolShow", "BM_UnrtfText", "hdbtool show / unrtf --text",
                         0.1);
    benchmark::Shutdown();
    return 0;
}
