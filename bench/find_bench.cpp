// SPDX-License-Identifier: GPL-3.0-or-later
// Finding text in every topic of a database of 32,000 topics (about 30 MB of text):
// building the index against reading the same topics' plain text alone (goal: at most 3x),
// and the time of ten typical queries on the index (goal: each under 20 ms; the median is
// printed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/rtf/rtf.h"
#include "tools/hdbpack/builder.h"
#include "viewer/find/index.h"
#include "viewer/find/topics.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTopics = 32000;
constexpr int kClasses = 100;
constexpr std::size_t kTextBytes = 940; // per topic: 30 MB in all

// Words a help text uses, most frequent first; the rest of the vocabulary is made up.
const char* const kCommon[] = {
    "the",      "a",        "to",       "of",       "and",     "is",       "in",      "you",
    "it",       "that",     "for",      "on",       "with",    "page",     "topic",   "file",
    "print",    "picture",  "window",   "text",     "open",    "click",    "button",  "menu",
    "database", "index",    "keyword",  "search",   "label",   "note",     "tree",    "class",
    "layout",   "font",     "colour",   "line",     "shows",   "printing", "printer", "pictures",
    "settings", "program",  "viewer",   "link",     "jump",    "scroll",   "size",    "format",
    "export",   "document", "manual",   "chapter",  "section", "options",  "install", "network",
    "server",   "account",  "password", "security", "backup",  "restore",  "error",   "message",
};

class Vocabulary {
  public:
    explicit Vocabulary(std::mt19937& rng) {
        for (const char* w : kCommon)
            words_.emplace_back(w);
        std::uniform_int_distribution<int> len(3, 11), letter(0, 25);
        while (words_.size() < 20000) {
            std::string w;
            for (int i = len(rng); i > 0; --i)
                w += static_cast<char>('a' + letter(rng));
            words_.push_back(std::move(w));
        }
        // Zipf-like: word k is drawn with a weight of 1 / (k + 1).
        std::vector<double> weights(words_.size());
        for (std::size_t k = 0; k < weights.size(); ++k)
            weights[k] = 1.0 / double(k + 1);
        pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    }
    const std::string& draw(std::mt19937& rng) { return words_[pick_(rng)]; }

  private:
    std::vector<std::string> words_;
    std::discrete_distribution<std::size_t> pick_;
};

hdbpack::Database MakeDatabase() {
    std::mt19937 rng(23);
    Vocabulary vocabulary(rng);
    hdbpack::Database db;
    db.info = {"Generated", "for the find benchmark", ""};
    for (int c = 0; c < kClasses; ++c)
        db.classes.push_back("Class " + std::to_string(c) + " " + vocabulary.draw(rng));
    db.objects.reserve(kTopics);
    for (int t = 0; t < kTopics; ++t) {
        std::string title = vocabulary.draw(rng) + " " + vocabulary.draw(rng);
        std::string text;
        while (text.size() < kTextBytes) {
            for (int w = 0; w < 12; ++w)
                text += vocabulary.draw(rng) + (w == 11 ? ". " : " ");
            if (rng() % 4 == 0) text += "\r\n";
        }
        db.objects.push_back(hdbpack::makeObject(orb::hdb::kind::Topic,
                                                 db.classes[std::size_t(t * kClasses / kTopics)],
                                                 title, t + 1, rtf::write(text, "Arial", 10)));
    }
    return db;
}

// A scratch folder with the generated database, removed at the end.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "orb-find-bench.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        if (!hdbpack::build(MakeDatabase()).write(db())) std::abort();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string db() const { return dir_ + "/bench.hdb"; }
    std::string root() const { return dir_ + "/cache"; }

  private:
    std::string dir_;
};

const Scratch& Files() {
    static const Scratch scratch;
    return scratch;
}

void BM_ReadPlainText(benchmark::State& state) {
    // Generating the database takes longer than reading it: done before the clock starts.
    Files();
    std::size_t bytes = 0, topics = 0;
    for (auto _ : state) {
        orb::find::TopicSource source;
        if (!source.open(Files().db())) {
            state.SkipWithError("the generated database does not load");
            return;
        }
        bytes = topics = 0;
        for (std::size_t i = 0; i < source.count(); ++i)
            if (auto t = source.read(i)) {
                bytes += t->Text.size();
                ++topics;
                benchmark::DoNotOptimize(t->Text.data());
            }
    }
    state.counters["topics"] = double(topics);
    state.counters["text_MB"] = double(bytes) / 1e6;
    state.counters["topics_per_s"] =
        benchmark::Counter(double(topics), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadPlainText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildIndex(benchmark::State& state) {
    const std::atomic<bool> never{false};
    orb::find::Progress progress;
    Files();
    for (auto _ : state) {
        if (orb::find::BuildIndex(Files().db(), Files().root(), never, &progress) !=
            orb::find::BuildStatus::Built) {
            state.SkipWithError("the index was not built");
            return;
        }
    }
    state.counters["topics_per_s"] = benchmark::Counter(
        double(progress.done.load()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

const char* const kQueries[] = {
    "print pictures",         "\"jump label\"",        "prin*",
    "title:manual",           "database OR index",     "scroll",
    "Printer settings",       "security NOT password", "\"the page\" colour",
    "install network server",
};

void BM_Query(benchmark::State& state) {
    static std::unique_ptr<orb::find::Index> index = [] {
        const std::atomic<bool> never{false};
        if (!orb::find::Index::Open(Files().db(), Files().root()))
            orb::find::BuildIndex(Files().db(), Files().root(), never);
        return orb::find::Index::Open(Files().db(), Files().root());
    }();
    if (!index) {
        state.SkipWithError("no index");
        return;
    }
    const char* query = kQueries[state.range(0)];
    state.SetLabel(query);
    std::size_t found = 0;
    for (auto _ : state) {
        found = index->Search(query, 50).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = double(found);
}
BENCHMARK(BM_Query)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Keeps the times to print the ratio and the median query.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                if (r.run_name.function_name == "BM_Query")
                    queries.push_back(r.GetAdjustedRealTime());
                else
                    times[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::vector<double> queries;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto build = reporter.times.find("BM_BuildIndex"),
               read = reporter.times.find("BM_ReadPlainText");
    if (build != reporter.times.end() && read != reporter.times.end() && read->second > 0)
        std::printf("indexing / plain-text read time: %.2f (goal <= 3)\n",
                    build->second / read->second);
    if (!reporter.queries.empty()) {
        std::vector<double> q = reporter.queries;
        std::sort(q.begin(), q.end());
        std::printf("query time: median %.3f ms, slowest %.3f ms of %zu (goal < 20 ms each)\n",
                    q[q.size() / 2], q.back(), q.size());
    }
    benchmark::Shutdown();
    return 0;
}
