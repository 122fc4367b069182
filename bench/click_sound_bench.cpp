// SPDX-License-Identifier: GPL-3.0-or-later
// A soft button's click sound, as the button asks for it (PlaySoundA with SND_ASYNC), through
// the real sound service: how long the window's thread is held, with no sound server and with
// one that takes connections and never answers (a sound server that hangs). Goal: under
// 100 ms every time, however the server behaves.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/activex/windows.h"

namespace {

namespace fs = std::filesystem;

// A PulseAudio socket that takes every connection and says nothing.
class SilentServer {
  public:
    SilentServer() {
        dir_ = (fs::temp_directory_path() / "orb-sound-bench.XXXXXX").string();
        if (!::mkdtemp(dir_.data())) std::abort();
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = socket();
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 64) != 0)
            std::abort();
        std::thread([fd = fd_] {
            std::vector<int> held;
            for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0;)
                held.push_back(c);
        }).detach();
    }
    ~SilentServer() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string socket() const { return dir_ + "/native"; }
    std::string dir() const { return dir_; }

  private:
    std::string dir_;
    int fd_ = -1;
};

void BM_ClickSound(benchmark::State& state) {
    static const SilentServer silent;
    const bool hangs = state.range(0) == 1;
    state.SetLabel(hangs ? "a server that never answers" : "no sound server");
    const std::string server = "unix:" + (hangs ? silent.socket() : silent.dir() + "/none");
    ::setenv("PULSE_SERVER", server.c_str(), 1);
    ::setenv("CANBERRA_DRIVER", "pulse", 1);
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        activex::PlaySoundA("MenuCommand", nullptr, activex::SND_ASYNC);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, s);
        state.SetIterationTime(s);
        // Clicks a person makes, not a burst.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    state.counters["slowest_ms"] = slowest * 1000;
}
BENCHMARK(BM_ClickSound)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
