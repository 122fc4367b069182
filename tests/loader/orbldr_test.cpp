// SPDX-License-Identifier: GPL-3.0-or-later
// orbldr as the viewer starts it: a process with arguments, a working directory and an
// environment, judged by its exit status, its standard error and the file it leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_dir.h"

// After gtest: Xlib's macros (None, Bool, Status) would clash with its names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1; // the exit status; -1 when it did not exit normally
    std::string stderrText;
};

// The test's own display, on which the loader's window shows for its moment.
std::string testDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

// Runs orbldr in dir with no display but the one named by display (empty: none), and no
// session bus, as on a desktop without one. With removeDir the directory is gone by the time
// orbldr starts in it.
Outcome runLoader(const std::vector<std::string>& args, const std::string& dir,
                  const std::string& display = testDisplay(), bool removeDir = false) {
    std::vector<std::string> strings{ORBLDR_PATH};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        if (removeDir && ::rmdir(dir.c_str()) != 0) ::_exit(126);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orb-test-bus", 1);
        if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    Outcome run;
    char buf[512];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        run.stderrText.append(buf, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Orbldr, WithoutViewerLeavesTheCommandLineAndEnds) {
    if (testDisplay().empty()) GTEST_SKIP() << "needs an X display: DISPLAY is not set";
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string file;
    };
    const Row rows[] = {
        {"no arguments: an empty file", {}, ""},
        {"arguments joined by single blanks, bytes unchanged",
         {"-DB/home/j\xc3\xb6rg/tour.hdb", "-JID11"},
         "-DB/home/j\xc3\xb6rg/tour.hdb -JID11"},
        {"words the toolkit knows are part of the request",
         {"-k", "-style", "fusion", "-display", ":9"},
         "-k -style fusion -display :9"},
        {"an argument with blanks stays one piece of the text",
         {"-kred  fox", " -jid1"},
         "-kred  fox  -jid1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const testsupport::ScratchDir dir{"orb-orbldr-"};
        Outcome run = runLoader(r.args, dir.path());
        EXPECT_EQ(run.status, 0) << run.stderrText;
        EXPECT_EQ(contents(dir.file("ORBTopic.dat")), r.file);
    }
}

// Nothing takes the request when the one before it is never read: the loader says so and
// ends with status 1, and the earlier request is still there, whole.
TEST(Orbldr, RequestNobodyTakesEndsWithStatus1) {
    if (testDisplay().empty()) GTEST_SKIP() << "needs an X display: DISPLAY is not set";
    const testsupport::ScratchDir dir{"orb-orbldr-"};
    dir.write("ORBTopic.dat", "-jid1");
    Outcome run = runLoader({"-jid2"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.stderrText.find("still unread"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(dir.file("ORBTopic.dat")), std::string::npos) << run.stderrText;
    EXPECT_EQ(contents(dir.file("ORBTopic.dat")), "-jid1");
}

TEST(Orbldr, WithoutADisplayItSaysSoAndEndsWithStatus1) {
    struct Row {
        const char* name;
        std::string display;
    };
    for (const Row& r : {Row{"nothing set", ""}, Row{"nobody answers", ":no-such-display"}}) {
        SCOPED_TRACE(r.name);
        const testsupport::ScratchDir dir{"orb-orbldr-"};
        Outcome run = runLoader({"-jid4"}, dir.path(), r.display);
        EXPECT_EQ(run.status, 1);
        const std::string expected =
            "orbldr: cannot open the display (DISPLAY" +
            (r.display.empty() ? std::string(" not set") : "=" + r.display) +
            ", WAYLAND_DISPLAY not set)\n";
        EXPECT_EQ(run.stderrText, expected);
        EXPECT_FALSE(fs::exists(dir.file("ORBTopic.dat")));
    }
}

TEST(Orbldr, FileItCannotWriteIsReportedWithStatus1) {
    if (testDisplay().empty()) GTEST_SKIP() << "needs an X display: DISPLAY is not set";
    struct Row {
        const char* name;
        bool directoryAtName, removeDir;
        int error;
    };
    for (const Row& r : {Row{"a directory stands at the name", true, false, EISDIR},
                         Row{"the working directory was removed", false, true, ENOENT}}) {
        SCOPED_TRACE(r.name);
        const testsupport::ScratchDir dir{"orb-orbldr-"};
        if (r.directoryAtName) fs::create_directory(dir.file("ORBTopic.dat"));
        Outcome run = runLoader({"-jid2"}, dir.path(), testDisplay(), r.removeDir);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.stderrText.find("ORBTopic.dat"), std::string::npos) << run.stderrText;
        EXPECT_NE(run.stderrText.find(std::strerror(r.error)), std::string::npos) << run.stderrText;
    }
}

// The whole hand-over on a real display: a window titled "orb" stands in for the viewer.
TEST(OrbldrOnDisplay, ActivatesTheWindowTitledOrbAndSendsItEnter) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) GTEST_SKIP() << "needs an X display: DISPLAY is not set";
    Display* d = XOpenDisplay(nullptr);
    if (!d) GTEST_SKIP() << "needs an X display: cannot open " << name;
    XSetWindowAttributes a{};
    a.event_mask = KeyPressMask | StructureNotifyMask;
    Window viewer = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWEventMask, &a);
    XStoreName(d, viewer, "orb");
    XMapWindow(d, viewer);
    XEvent e;
    do
        XWindowEvent(d, viewer, StructureNotifyMask, &e);
    while (e.type != MapNotify);
    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(d, False);

    const testsupport::ScratchDir dir{"orb-orbldr-"};
    Outcome run = runLoader({"-jid11"}, dir.path(), name);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(contents(dir.file("ORBTopic.dat")), "-jid11");

    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    EXPECT_EQ(focus, viewer);
    std::vector<KeySym> pressed;
    while (XCheckWindowEvent(d, viewer, KeyPressMask, &e))
        pressed.push_back(XLookupKeysym(&e.xkey, 0));
    EXPECT_EQ(pressed, std::vector<KeySym>{XK_Return});
    XDestroyWindow(d, viewer);
    XCloseDisplay(d);
}

} // namespace
