// SPDX-License-Identifier: GPL-3.0-or-later
// Finding text in every topic of a database of 32,000 topics (about 30 MB of text).
// Building the index: its CPU time against Xapian's own TermGenerator indexing the same texts
// with the same settings on one core, from C++ and from Debian's Python bindings (goal: at
// most 1.0x), and its wall time on every usable core against that peer (goal: at most 0.15x). Ten
// typical queries (goal: each under 20 ms; the median is printed) and hostile ones run as `hdbtool
// find` (goal: each within 1 s and 200 MB). Fifty `hdbtool find` started at once on a database
// without an index build it once. Closing the find window while it builds, at any point of the
// build, returns within 100 ms.
#include <benchmark/benchmark.h>
#include <xapian.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/process.h"
#include "platform/rtf/rtf.h"
#include "platform/text/codepage.h"
#include "tests/support/one_core.h"
#include "tools/hdbpack/builder.h"
#include "viewer/find/background.h"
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
        while (words_.size() < 100000) {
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
    // ORB_BENCH_KEEP keeps the database and its index, to look at them afterwards.
    ~Scratch() {
        std::error_code ec;
        if (!std::getenv("ORB_BENCH_KEEP")) fs::remove_all(dir_, ec);
    }
    std::string db() const { return dir_ + "/bench.hdb"; }
    // Where hdbtool keeps the index with XDG_CACHE_HOME at cacheHome().
    std::string cacheHome() const { return dir_ + "/cache"; }
    std::string root() const { return cacheHome() + "/orb/find"; }
    std::string dir() const { return dir_; }

  private:
    std::string dir_;
};

const Scratch& Files() {
    static const Scratch scratch;
    return scratch;
}

// The texts the index reads, taken out of the database once, before any clock starts.
const std::vector<orb::find::TopicText>& PeerTexts() {
    static const std::vector<orb::find::TopicText> texts = [] {
        std::vector<orb::find::TopicText> out;
        orb::find::TopicSource source;
        if (!source.open(Files().db())) return out;
        for (std::size_t i = 0; i < source.count(); ++i)
            if (auto t = source.read(i)) out.push_back(std::move(*t));
        return out;
    }();
    return texts;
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
        // Each build from nothing: an index that is there already is taken as it is.
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(Files().root(), ec);
        state.ResumeTiming();
        if (orb::find::BuildIndex(Files().db(), Files().root(), never, &progress) !=
            orb::find::BuildStatus::Built) {
            state.SkipWithError("the index was not built");
            return;
        }
    }
    state.counters["topics_per_s"] = benchmark::Counter(
        double(progress.done.load()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildIndex)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);

// The same build with this thread (and so every thread it starts) on one core.
void BM_BuildIndexOneCore(benchmark::State& state) {
    const testsupport::OnOneCore pinned;
    BM_BuildIndex(state);
}
BENCHMARK(BM_BuildIndexOneCore)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);

// The peer: Xapian's TermGenerator with the index's settings over the texts the index reads,
// into one database on one thread, as quick as Xapian writes it: no syncing, blocks changed
// in place, committed every 1,000.
void BM_PeerTermGenerator(benchmark::State& state) {
    const std::vector<orb::find::TopicText>& texts = PeerTexts();
    if (texts.empty()) {
        state.SkipWithError("the generated database does not load");
        return;
    }
    const std::string path = Files().dir() + "/peer";
    for (auto _ : state) {
        Xapian::WritableDatabase db(path, Xapian::DB_CREATE_OR_OVERWRITE |
                                              Xapian::DB_BACKEND_GLASS | Xapian::DB_NO_SYNC |
                                              Xapian::DB_DANGEROUS);
        std::size_t pending = 0;
        Xapian::TermGenerator tg;
        tg.set_stemmer(Xapian::Stem("english"));
        tg.set_stemming_strategy(Xapian::TermGenerator::STEM_SOME);
        for (const orb::find::TopicText& t : texts) {
            Xapian::Document doc;
            tg.set_document(doc);
            const std::string title = text::cp1252ToUtf8(t.Title);
            const std::string className = text::cp1252ToUtf8(t.ClassName);
            tg.index_text(title, 1, "S");
            tg.increase_termpos();
            tg.index_text(className, 1, "XC");
            tg.increase_termpos();
            tg.index_text(title, 6);
            tg.increase_termpos();
            tg.index_text(className, 2);
            tg.increase_termpos();
            tg.index_text(text::cp1252ToUtf8(t.Text));
            doc.set_data(t.Title);
            db.add_document(doc);
            if (++pending == 1000) {
                db.commit();
                pending = 0;
            }
        }
        db.commit();
        db.close();
    }
    std::error_code ec;
    fs::remove_all(path, ec);
}
BENCHMARK(BM_PeerTermGenerator)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);

// The same peer as Debian's Python bindings drive it (bench/index_peer.py), pinned to one
// core, with the index's settings; argument 1 keeps no term lists, as the index does. The
// script times the indexing alone: its CPU time goes into the counter cpu_ms.
void BM_PeerPython(benchmark::State& state) {
    const std::string texts = Files().dir() + "/peer-texts";
    if (!fs::exists(texts)) {
        std::string all;
        for (const orb::find::TopicText& t : PeerTexts())
            all += text::cp1252ToUtf8(t.Title) + '\0' + text::cp1252ToUtf8(t.ClassName) + '\0' +
                   text::cp1252ToUtf8(t.Text) + '\0';
        std::ofstream(texts, std::ios::binary) << all;
    }
    const int core = testsupport::FirstUsableCore();
    const std::string path = Files().dir() + "/peer-python", figures = path + ".figures";
    const std::string command = "taskset -c " + std::to_string(core) + " /usr/bin/python3 " +
                                ORB_INDEX_PEER + " " + texts + " " + path +
                                (state.range(0) ? " --no-termlist" : "") + " > " + figures;
    double cpu = 0;
    for (auto _ : state) {
        double seconds = 0, wall = 0;
        bool read = std::system(command.c_str()) == 0;
        if (std::FILE* f = std::fopen(figures.c_str(), "r")) {
            read = read && std::fscanf(f, "%lf %lf", &seconds, &wall) == 2;
            std::fclose(f);
        }
        if (!read) {
            state.SkipWithError("bench/index_peer.py failed (python3-xapian installed?)");
            return;
        }
        state.SetIterationTime(wall);
        cpu += seconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    fs::remove_all(path, ec);
}
BENCHMARK(BM_PeerPython)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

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

// Queries built to expand into many terms, each run as `hdbtool find` (its start and the
// database's load included): the time and peak memory of the whole command.
std::string Wildcards(int count) {
    std::string q;
    for (int i = 0; i < count; ++i) {
        if (i > 0) q += " OR ";
        if (count > 26) q += static_cast<char>('a' + i / 26 % 26);
        q += static_cast<char>('a' + i % 26);
        q += '*';
    }
    return q;
}

void BM_HostileQuery(benchmark::State& state) {
    static const std::string common = [] {
        std::string q;
        for (const char* w : kCommon)
            q += std::string(q.empty() ? "" : " OR ") + w;
        return q;
    }();
    static const std::string queries[] = {"a*",
                                          Wildcards(21),
                                          Wildcards(420),
                                          Wildcards(420) + " " + Wildcards(26),
                                          common,
                                          common + " OR " + Wildcards(420),
                                          Wildcards(26) + " OR " + common};
    static const char* const names[] = {"a*",
                                        "21 OR'd wildcards",
                                        "420 OR'd wildcards",
                                        "420 OR'd wildcards AND 26 more",
                                        "64 common words OR'd",
                                        "64 common words OR 420 wildcards",
                                        "26 one-letter wildcards OR 64 common words"};
    ::setenv("XDG_CACHE_HOME", Files().cacheHome().c_str(), 1);
    // The index is built once, before the clock starts.
    orbbench::RunProcess({HDBTOOL_EXE, "find", Files().db(), "index"});
    const std::size_t q = static_cast<std::size_t>(state.range(0));
    state.SetLabel(names[q]);
    orbbench::ProcessRun run;
    for (auto _ : state) {
        run = orbbench::RunProcess({HDBTOOL_EXE, "find", Files().db(), queries[q]});
        if (run.status != 0) {
            state.SkipWithError("hdbtool find failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = run.peakMB;
}
BENCHMARK(BM_HostileQuery)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Fifty finds started at once on a database that has no index yet; the cache is watched
// meanwhile for how many builds run at the same time.
void BM_ParallelFirstFinds(benchmark::State& state) {
    const int finds = static_cast<int>(state.range(0));
    const std::string home = Files().dir() + "/parallel";
    ::setenv("XDG_CACHE_HOME", home.c_str(), 1);
    std::size_t mostBuilds = 0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(home, ec);
        const auto start = std::chrono::steady_clock::now();
        std::vector<pid_t> pids;
        for (int i = 0; i < finds; ++i)
            pids.push_back(orbbench::StartProcess({HDBTOOL_EXE, "find", Files().db(), "print"}));
        std::size_t ended = 0;
        while (ended < pids.size()) {
            std::size_t builds = 0;
            for (const auto& e : fs::directory_iterator(home + "/orb/find", ec))
                if (e.path().filename().string().find(".build-") != std::string::npos) ++builds;
            mostBuilds = std::max(mostBuilds, builds);
            ended = 0;
            for (pid_t& p : pids) {
                orbbench::ProcessRun run;
                if (p > 0 && orbbench::WaitProcess(p, run, false)) p = 0;
                if (p <= 0) ++ended;
            }
            ::usleep(2000);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["builds_at_once"] = double(mostBuilds);
    ::setenv("XDG_CACHE_HOME", Files().cacheHome().c_str(), 1);
}
BENCHMARK(BM_ParallelFirstFinds)
    ->Arg(1)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A background build cancelled when it has read the given share of the topics (100: while
// it puts the index together): how long Cancel holds the window's thread.
void BM_CancelBuild(benchmark::State& state) {
    const std::size_t percent = static_cast<std::size_t>(state.range(0));
    const std::string root = Files().dir() + "/cancelled";
    double slowest = 0;
    for (auto _ : state) {
        orb::find::BackgroundBuild build;
        build.Start(Files().db(), root);
        while (build.state() == orb::find::BackgroundBuild::State::Running) {
            const std::size_t total = build.progress().total, done = build.progress().done;
            if (total > 0 && done * 100 >= total * percent) break;
            ::usleep(500);
        }
        // Past the last document the build merges; give it a moment into that.
        if (percent >= 100) ::usleep(20000);
        const auto start = std::chrono::steady_clock::now();
        build.Cancel();
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, s);
        state.SetIterationTime(s);
    }
    state.counters["slowest_ms"] = slowest * 1000;
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_CancelBuild)
    ->Arg(10)
    ->Arg(50)
    ->Arg(99)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Keeps the times to print the ratio and the median query.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                if (r.run_name.function_name == "BM_Query") {
                    queries.push_back(r.GetAdjustedRealTime());
                } else {
                    // The Python peer's runs go by their argument, and their CPU time (in
                    // ms, as every build's here) is the script's own count.
                    std::string name = r.run_name.function_name;
                    if (name == "BM_PeerPython") name += "/" + r.run_name.args;
                    times[name] = r.GetAdjustedRealTime();
                    const auto own = r.counters.find("cpu_ms");
                    cpu[name] =
                        own != r.counters.end() ? double(own->second) : r.GetAdjustedCPUTime();
                }
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times, cpu;
    std::vector<double> queries;
};

} // namespace

int main(int argc, char** argv) {
    orbbench::MeasureIfAsked(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const std::map<std::string, double>& of, const char* a,
                     const std::map<std::string, double>& to, const char* b, const char* label,
                     double goal) {
        const auto x = of.find(a), y = to.find(b);
        if (x != of.end() && y != to.end() && y->second > 0)
            std::printf("%s: %.2f (goal <= %g)\n", label, x->second / y->second, goal);
    };
    ratio(reporter.cpu, "BM_BuildIndex", reporter.cpu, "BM_PeerTermGenerator",
          "indexing CPU / TermGenerator's", 1.0);
    ratio(reporter.times, "BM_BuildIndex", reporter.times, "BM_PeerTermGenerator",
          "indexing wall time on every core / TermGenerator's on one", 0.15);
    ratio(reporter.times, "BM_BuildIndexOneCore", reporter.times, "BM_PeerTermGenerator",
          "indexing wall time on one core / TermGenerator's", 1.0);
    for (const char* peer : {"BM_PeerPython/0", "BM_PeerPython/1"}) {
        const std::string of = std::string(" / Python TermGenerator's") +
                               (peer[std::strlen(peer) - 1] == '1' ? " without term lists" : "");
        ratio(reporter.cpu, "BM_BuildIndex", reporter.cpu, peer, ("indexing CPU" + of).c_str(),
              1.0);
        ratio(reporter.cpu, "BM_BuildIndexOneCore", reporter.cpu, peer,
              ("indexing CPU on one core" + of).c_str(), 1.0);
        ratio(reporter.times, "BM_BuildIndex", reporter.times, peer,
              ("indexing wall time on every core" + of + " on one").c_str(), 0.15);
    }
    if (!reporter.queries.empty()) {
        std::vector<double> q = reporter.queries;
        std::sort(q.begin(), q.end());
        std::printf("query time: median %.3f ms, slowest %.3f ms of %zu (goal < 20 ms each)\n",
                    q[q.size() / 2], q.back(), q.size());
    }
    benchmark::Shutdown();
    return 0;
}
