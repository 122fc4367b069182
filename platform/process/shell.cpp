// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/shell.h"
#include "platform/files/paths.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process {

namespace {

bool isExecutableFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

} // namespace

std::string Locate(const std::string& program) {
    if (program.find('/') != std::string::npos) return isExecutableFile(program) ? program : "";
    const char* env = std::getenv("PATH");
    std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t colon = path.find(':', start);
        if (colon == std::string::npos) colon = path.size();
        std::string dir = path.substr(start, colon - start);
        std::string full = files::JoinPath(dir.empty() ? "." : dir, program);
        if (isExecutableFile(full)) return full;
        start = colon + 1;
    }
    return "";
}

namespace {

bool writeAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w, n -= static_cast<std::size_t>(w);
    }
    return true;
}

// The highest descriptor number the process can have, plus one, for the fallback below.
int descriptorLimit() {
    struct rlimit rl {};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return 65536;
    return static_cast<int>(std::min<rlim_t>(rl.rlim_cur, 1 << 20));
}

// In the child, before exec: every descriptor above the standard three closes on exec, so the
// program gets none of ours, not even one a library opened without saying so. Marked rather
// than closed: the exec report pipe has to last until the exec.
void closeOnExecAboveStandard(int limit) {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    for (int fd = 3; fd < limit; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// A script's interpreter reads the script by name, which a descriptor cannot give it.
bool isScript(int fd) {
    char head[2] = {};
    return ::pread(fd, head, sizeof head, 0) == 2 && head[0] == '#' && head[1] == '!';
}

} // namespace

void StartAgain(const std::vector<std::string>& arguments) {
    // The program's file by its name, so the start is known by that name as the first one
    // was; the running image itself where the name no longer leads to it.
    static const char self[] = "/proc/self/exe";
    const std::string name = files::ProgramPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(name.empty() ? self : name.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!name.empty()) ::execv(name.c_str(), argv.data());
    ::execv(self, argv.data());
}

bool StartDetached(const services::ProgramStart& request) {
    const int executable =
        request.executable >= 0 && !isScript(request.executable) ? request.executable : -1;
    // Looked up before forking: between fork and exec only async-signal-safe calls may run.
    std::string path = Locate(request.program);
    if (path.empty() && executable < 0) return false;
    const int limit = descriptorLimit();
    // Found from here; the program starts in another directory.
    if (!path.empty() && path.front() != '/' && !request.workingDirectory.empty()) {
        char here[4096];
        if (!::getcwd(here, sizeof here)) return false;
        path = files::JoinPath(here, path);
    }
    const char* workingDirectory =
        request.workingDirectory.empty() ? nullptr : request.workingDirectory.c_str();

    std::vector<std::string> strings;
    strings.reserve(request.arguments.size() + 1);
    strings.push_back(request.program);
    strings.insert(strings.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // The pipe carries exec's errno back; a successful exec closes it empty.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;

    pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // The middle process ends at once, so the program is inherited by init and never
        // becomes a zombie of ours.
        ::setsid();
        pid_t child = ::fork();
        if (child < 0) {
            int e = errno;
            writeAll(report[1], &e, sizeof e);
            ::_exit(1);
        }
        if (child > 0) ::_exit(0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        closeOnExecAboveStandard(limit);
        if (workingDirectory && ::chdir(workingDirectory) != 0) {
            int e = errno;
            writeAll(report[1], &e, sizeof e);
            ::_exit(127);
        }
        if (executable >= 0)
            ::fexecve(executable, argv.data(), environ);
        else
            ::execv(path.c_str(), argv.data());
        int e = errno;
        writeAll(report[1], &e, sizeof e);
        ::_exit(127);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int childErrno = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &childErrno, sizeof childErrno);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == 0;
}

int RunAndWait(const services::ProgramStart& request, std::string& standardError) {
    std::string path = Locate(request.program);
    if (path.empty()) return -1;
    if (path.front() != '/' && !request.workingDirectory.empty()) {
        char here[4096];
        if (!::getcwd(here, sizeof here)) return -1;
        path = files::JoinPath(here, path);
    }
    std::vector<std::string> strings{request.program};
    strings.insert(strings.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const int limit = descriptorLimit();

    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(errors[0]);
        ::close(errors[1]);
        return -1;
    }
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(errors[1], STDERR_FILENO);
        closeOnExecAboveStandard(limit);
        if (!request.workingDirectory.empty() && ::chdir(request.workingDirectory.c_str()) != 0)
            ::_exit(127);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(errors[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        standardError.append(buf, static_cast<std::size_t>(n));
    }
    ::close(errors[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

class DetachedPrograms : public services::Programs {
  public:
    bool start(const services::ProgramStart& request) override { return StartDetached(request); }
    int run(const services::ProgramStart& request, std::string& standardError) override {
        return RunAndWait(request, standardError);
    }
};

[[maybe_unused]] const bool provided = services::provide<services::Programs>(
    &services::Registry::programs, std::make_shared<DetachedPrograms>());

} // namespace

bool Shell(const services::ProgramStart& request) {
    if (request.program.empty()) return false;
    std::shared_ptr<services::Programs> programs = services::registry().programs;
    return programs && programs->start(request);
}

int Run(const services::ProgramStart& request, std::string& standardError) {
    std::shared_ptr<services::Programs> programs = services::registry().programs;
    return programs && !request.program.empty() ? programs->run(request, standardError) : -1;
}

bool Shell(const std::string& program, const std::vector<std::string>& arguments,
           ShellWindow window) {
    return Shell({program, arguments, window, {}});
}

std::string Companion(const std::string& ownDir, const std::string& name) {
    if (ownDir.empty()) return name;
    const std::string beside = files::JoinPath(ownDir, name);
    return isExecutableFile(beside) ? beside : name;
}

} // namespace process
