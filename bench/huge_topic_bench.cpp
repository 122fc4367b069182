// SPDX-License-Identifier: GPL-3.0-or-later
// One topic of 25 to 200 MB, laid out and shown by hdbtool as a user runs it: the time must
// grow in proportion to the topic (seconds per MB about the same at every size) and the
// peak memory stay within 10x the topic plus 200 MB.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/process.h"
#include "platform/rtf/rtf.h"
#include "tools/hdbpack/builder.h"

namespace {

constexpr double kMB = 1 << 20;

// Words, bold switches, jump labels and paragraph ends, as in the layout benchmark.
std::string MakeText(std::size_t bytes) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> len(1, 10), pick(0, 99);
    std::string t;
    t.reserve(bytes + 64);
    while (t.size() < bytes) {
        const int p = pick(rng);
        if (p < 2)
            t += "<b>";
        else if (p == 2)
            t += "<jt=see also here,1>";
        else if (p == 3)
            t += "\r\n";
        for (int i = len(rng); i > 0; --i)
            t += static_cast<char>('a' + pick(rng) % 26);
        t += ' ';
    }
    return t;
}

// A database of one topic of about mb megabytes, in a scratch file removed at the end.
class HugeTopic {
  public:
    explicit HugeTopic(int mb) {
        path_ = (std::filesystem::temp_directory_path() / "orb-huge-XXXXXX").string();
        const int fd = ::mkstemp(path_.data());
        if (fd >= 0) ::close(fd);
        hdbpack::Database db;
        db.classes = {"Main"};
        db.objects.push_back(
            hdbpack::makeObject(orb::hdb::kind::Topic, "Main", "Huge", 1,
                                rtf::write(MakeText(std::size_t(mb) << 20), "Arial", 10)));
        ok_ = hdbpack::build(db).write(path_);
        size_ = ok_ ? double(std::filesystem::file_size(path_)) / kMB : 0;
    }
    ~HugeTopic() { ::unlink(path_.c_str()); }
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }
    double megabytes() const { return size_; }

  private:
    std::string path_;
    bool ok_ = false;
    double size_ = 0;
};

void RunTool(benchmark::State& state, const char* command) {
    const HugeTopic topic(static_cast<int>(state.range(0)));
    if (!topic.ok()) {
        state.SkipWithError("the database could not be written");
        return;
    }
    orbbench::ProcessRun run;
    for (auto _ : state) {
        run = orbbench::RunProcess({HDBTOOL_EXE, command, topic.path(), "1"});
        if (run.status != 0) {
            state.SkipWithError("hdbtool failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    const double goal = 10 * topic.megabytes() + 200;
    state.counters["topic_MB"] = topic.megabytes();
    state.counters["s_per_MB"] = run.seconds / topic.megabytes();
    state.counters["peak_MB"] = run.peakMB;
    state.counters["peak_goal_MB"] = goal;
    state.SetLabel(run.peakMB <= goal ? "memory within the goal" : "memory OVER the goal");
}

void BM_Layout(benchmark::State& state) {
    RunTool(state, "layout");
}
void BM_Show(benchmark::State& state) {
    RunTool(state, "show");
}
BENCHMARK(BM_Layout)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kSecond);
BENCHMARK(BM_Show)->Arg(25)->Arg(200)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    orbbench::MeasureIfAsked(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
