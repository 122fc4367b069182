// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a program of the build as a whole process and reports its wall time and peak memory:
// what a user of the command waits for and what it takes of the machine.
//
// A child started from a large process counts that process's memory in its peak (the kernel
// carries the high-water mark over the exec), so each command is started by a fresh copy of
// the benchmark program itself, still small, which reports the command's figures back: call
// MeasureIfAsked first in main.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace orbbench {

struct ProcessRun {
    int status = -1;    // exit status; -1 when it did not start or end normally
    double seconds = 0; // wall time
    double peakMB = 0;  // its largest resident set, in MB (2^20 bytes)
};

namespace detail {

constexpr const char* kMeasureFlag = "--orb-measure-child";

inline pid_t spawn(const char* exe, const std::vector<std::string>& argv, bool quiet) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, exe, &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace detail

// Starts argv through a measuring copy of this program, output going to /dev/null.
inline pid_t StartProcess(const std::vector<std::string>& argv) {
    std::vector<std::string> wrapped{"/proc/self/exe", detail::kMeasureFlag};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return detail::spawn("/proc/self/exe", wrapped, false);
}

// Waits for a process StartProcess started (without hang: only when it has ended, else
// false); its figures.
inline bool WaitProcess(pid_t pid, ProcessRun& r, bool hang = true) {
    r = ProcessRun{};
    int status = 0;
    if (pid < 0) return true;
    const pid_t got = ::waitpid(pid, &status, hang ? 0 : WNOHANG);
    if (got == 0) return false;
    if (got != pid || !WIFEXITED(status)) return true;
    // The measuring copy ends with the command's status and has written its figures.
    r.status = WEXITSTATUS(status);
    const std::string file = "/tmp/orb-bench-measure-" + std::to_string(pid);
    if (std::FILE* f = std::fopen(file.c_str(), "r")) {
        if (std::fscanf(f, "%lf %lf", &r.seconds, &r.peakMB) != 2) r.status = -1;
        std::fclose(f);
    }
    ::unlink(file.c_str());
    return true;
}

inline ProcessRun RunProcess(const std::vector<std::string>& argv) {
    ProcessRun r;
    WaitProcess(StartProcess(argv), r);
    return r;
}

// In the measuring copy: runs the command, writes its wall time and peak memory where
// WaitProcess reads them, and ends with its status. Returns at once in any other start.
inline void MeasureIfAsked(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], detail::kMeasureFlag) != 0) return;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = detail::spawn(argv[2], std::vector<std::string>(argv + 2, argv + argc), true);
    int status = 0;
    struct rusage use {};
    if (pid < 0 || ::wait4(pid, &status, 0, &use) != pid) std::_Exit(127);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string file = "/tmp/orb-bench-measure-" + std::to_string(::getpid());
    if (std::FILE* f = std::fopen(file.c_str(), "w")) {
        std::fprintf(f, "%.6f %.3f\n", seconds, static_cast<double>(use.ru_maxrss) / 1024.0);
        std::fclose(f);
    }
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

} // namespace orbbench
