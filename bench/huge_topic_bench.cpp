// SPDX-License-Identifier: GPL-3.0-or-later
// One topic of 25 to 200 MB, alone or in a 1 GB database, laid out and shown by hdbtool as a
// user runs it: the time must grow in proportion to the topic (seconds per MB about the same
// at every size) and the peak memory stay within 10x the topic plus 200 MB.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/process.h"
#include "bench/words.h"
#include "platform/rtf/rtf.h"
#include "tools/hdbpack/builder.h"

namespace {

constexpr double kMB = 1 << 20;

// Words, bold switches, jump labels to the one topic and paragraph ends.
std::string MakeText(std::size_t bytes) {
    return orbbench::TopicMarkup(bytes, 1);
}

// A database of one topic of about mb megabytes, in a scratch file removed at the end; with
// databaseMb, other topics of 100 MB each fill the file up to about that size.
class HugeTopic {
  public:
    HugeTopic(int mb, int databaseMb) {
        path_ = (std::filesystem::temp_directory_path() / "orb-huge-XXXXXX").string();
        const int fd = ::mkstemp(path_.data());
        if (fd >= 0) ::close(fd);
        hdbpack::Database db;
        db.classes = {"Main"};
        std::string huge = rtf::write(MakeText(std::size_t(mb) << 20), "Arial", 10);
        topicSize_ = double(huge.size()) / kMB;
        db.objects.push_back(
            hdbpack::makeObject(orb::hdb::kind::Topic, "Main", "Huge", 1, std::move(huge)));
        if (databaseMb > mb) {
            const std::string filler = rtf::write(MakeText(std::size_t(100) << 20), "Arial", 10);
            for (int jid = 2, left = databaseMb - mb; left > 0; ++jid, left -= 100)
                db.objects.push_back(
                    hdbpack::makeObject(orb::hdb::kind::Topic, "Main", "Filler", jid, filler));
        }
        ok_ = hdbpack::build(db).write(path_);
        size_ = ok_ ? double(std::filesystem::file_size(path_)) / kMB : 0;
    }
    ~HugeTopic() { ::unlink(path_.c_str()); }
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }
    double megabytes() const { return size_; }
    // The topic's RTF as the file holds it.
    double topicMegabytes() const { return topicSize_; }

  private:
    std::string path_;
    bool ok_ = false;
    double size_ = 0, topicSize_ = 0;
};

void RunTool(benchmark::State& state, const char* command) {
    const HugeTopic topic(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
    const double goal = 10 * topic.topicMegabytes() + 200;
    state.counters["topic_MB"] = topic.topicMegabytes();
    state.counters["database_MB"] = topic.megabytes();
    state.counters["s_per_MB"] = run.seconds / topic.topicMegabytes();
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
// {topic MB, database MB}: the topic alone, and a 200 MB topic in a 1 GB database.
BENCHMARK(BM_Layout)
    ->Args({25, 0})
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({200, 1024})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Show)
    ->Args({25, 0})
    ->Args({200, 1024})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    orbbench::MeasureIfAsked(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
