// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's first window against the least a Qt program does to show one, as whole
// processes on the same display, in turn: ORB started on a generated database of N objects
// (with as many keywords and index entries), until its main window is first painted, leaving
// out the splash's 2000 ms wait; the trivial window until it is first painted. Goal: at most
// 3x the trivial window's time at every size, and the viewer's peak memory above the trivial
// window's at most 3x the file. Beside them, a window of the viewer's kinds of widgets that
// holds no database (first_window/widgets_window.cpp) shows how much of that memory is Qt's
// own for such a window. Run it on a display (xvfb-run -a is fine): the time of the first
// paint comes from first_window/first_paint.cpp, preloaded into each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/words.h"
#include "tests/support/scratch_dir.h"
#include "tools/hdbpack/builder.h"
#include "tools/hdbpack/image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using orbbench::RandomWord;

// N objects in N / 1000 classes (at least 5), every one indexed, N keywords; objects of a
// class stand together, as an authoring tool writes them.
hdbpack::Database MakeDatabase(int objects) {
    std::mt19937 rng(23);
    hdbpack::Database db;
    db.info = {"Generated", "for the first-window benchmark", ""};
    const int classes = std::max(5, objects / 1000);
    for (int c = 0; c < classes; ++c)
        db.classes.push_back("Class " + std::to_string(c + 1) + " " + RandomWord(rng, 4, 20));
    db.objects.reserve(static_cast<std::size_t>(objects));
    for (int o = 0; o < objects; ++o) {
        const int jid = o + 1;
        const std::string title =
            RandomWord(rng, 3, 12) + " " + RandomWord(rng, 3, 12) + " " + std::to_string(jid);
        const auto cls = static_cast<std::size_t>(static_cast<long long>(o) * classes / objects);
        db.objects.push_back(hdbpack::makeObject(orb::hdb::kind::Topic, db.classes[cls], title, jid,
                                                 "{\\rtf1 " + title + "}"));
    }
    db.keywords.reserve(static_cast<std::size_t>(objects));
    for (int k = 0; k < objects; ++k)
        db.keywords.push_back({RandomWord(rng, 3, 18), k + 1});
    return db;
}

// A folder of its own for the run: the settings in which the locations are set up, a
// runtime folder, and the databases, made once per size.
class Scratch {
  public:
    Scratch() {
        folder_.write("config/orb/settings.ini", "[kel]\nloc\\view=none\n[orb]\nloc\\view=none\n");
        fs::create_directories(dir() / "runtime");
        fs::permissions(dir() / "runtime", fs::perms::owner_all);
    }
    fs::path dir() const { return folder_.path(); }
    const std::string& database(int objects) {
        auto it = databases_.find(objects);
        if (it != databases_.end()) return it->second;
        const std::string path = folder_.file("db" + std::to_string(objects) + ".hdb");
        if (!hdbpack::build(MakeDatabase(objects)).write(path)) std::abort();
        return databases_.emplace(objects, path).first->second;
    }

  private:
    testsupport::ScratchDir folder_{"orb-first-window-"};
    std::map<int, std::string> databases_;
};

Scratch& TheScratch() {
    static Scratch s;
    return s;
}

struct FirstPaint {
    double ms = 0;     // from the start of the process, the splash's wait left out
    double waitMs = 0; // the splash's wait
    double peakMb = 0;
};

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Runs argv with the preloaded watcher until it reports the first paint of the window titled
// `title`; nullopt when it ends or stalls without one.
std::optional<FirstPaint> Run(const std::vector<std::string>& argv, const std::string& title) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (v.starts_with("LD_PRELOAD=") || v.starts_with("XDG_CONFIG_HOME=") ||
            v.starts_with("XDG_RUNTIME_DIR=") || v.starts_with("ORB_FIRST_PAINT_TITLE="))
            continue;
        env.emplace_back(v);
    }
    const fs::path& dir = TheScratch().dir();
    env.push_back("LD_PRELOAD=" ORB_FIRST_PAINT_LIB);
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (dir / "runtime").string());
    env.push_back("ORB_FIRST_PAINT_TITLE=" + title);
    std::vector<char*> envp, args;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (std::string& s : argCopy)
        args.push_back(s.data());
    args.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const long long started = NowNs();
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buf[4096];
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline && ::poll(&p, 1, 1000) >= 0) {
        if (!(p.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const auto at = out.find("first-paint ");
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s gave no first paint:\n%s\n", args[0], out.c_str());
        return std::nullopt;
    }
    long long paintNs = 0, waitNs = 0;
    long peakKb = 0;
    if (std::sscanf(out.c_str() + at, "first-paint %lld %lld %ld", &paintNs, &waitNs, &peakKb) != 3)
        return std::nullopt;
    return FirstPaint{double(paintNs - started - waitNs) / 1e6, double(waitNs) / 1e6,
                      double(peakKb) / 1024};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The arguments: the number of objects, and 1 to open the first topic (-JID1) where 0 opens
// the bare database, its classes unfolded. Each iteration starts the trivial window and the
// viewer one after the other, so both see the same machine; the iteration's time is the
// viewer's.
void BM_FirstWindow(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& db = TheScratch().database(objects);
    std::vector<std::string> viewer{ORB_VIEWER, db};
    if (state.range(1)) viewer = {ORB_VIEWER, "-DB" + db, "-JID1"};
    std::vector<double> orb, trivial, widgets, orbMb, trivialMb, widgetsMb;
    for (auto _ : state) {
        const auto t = Run({ORB_TRIVIAL_WINDOW}, "trivial");
        const auto w = Run({ORB_WIDGETS_WINDOW, std::to_string(objects)}, "widgets");
        const auto o = Run(viewer, "orb");
        if (!t || !w || !o) {
            state.SkipWithError("a program did not paint its window");
            return;
        }
        state.SetIterationTime(o->ms / 1000);
        orb.push_back(o->ms);
        trivial.push_back(t->ms);
        orbMb.push_back(o->peakMb);
        trivialMb.push_back(t->peakMb);
        widgets.push_back(w->ms);
        widgetsMb.push_back(w->peakMb);
    }
    const double fileMb = double(fs::file_size(db)) / (1024 * 1024);
    state.counters["orb_ms"] = Median(orb);
    state.counters["trivial_ms"] = Median(trivial);
    state.counters["time_ratio"] = Median(orb) / Median(trivial); // goal <= 3
    state.counters["orb_MB"] = Median(orbMb);
    state.counters["trivial_MB"] = Median(trivialMb);
    state.counters["file_MB"] = fileMb;
    state.counters["mem_ratio"] = (Median(orbMb) - Median(trivialMb)) / fileMb; // goal <= 3
    state.counters["widgets_ms"] = Median(widgets);
    state.counters["widgets_MB"] = Median(widgetsMb);
    state.counters["widgets_ratio"] = (Median(widgetsMb) - Median(trivialMb)) / fileMb;
}
BENCHMARK(BM_FirstWindow)
    ->ArgsProduct({{5000, 32000, 128000, 1000000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
