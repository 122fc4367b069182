// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/files.h"
#include "platform/process/shell.h"
#include "tests/support/test_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Shell : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orb-shell-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        out_ = dir_ + "/args";
        gate_ = dir_ + "/gate";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A program that writes each argument it receives, NUL-terminated; gated, only once the
    // gate file is there, or a minute has passed. The rename makes the record appear whole.
    std::string script(const std::string& name, bool gated = false) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path)
            << "#!/bin/sh\n"
            << (gated ? "i=0; until [ -e '" + gate_ +
                            "' ] || [ $i -ge 6000 ]; do sleep 0.01; i=$((i+1)); done\n"
                      : "")
            << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << out_ << ".tmp'\n"
            << "mv '" << out_ << ".tmp' '" << out_ << "'\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // A minute unless told: a program can take long to start on a busy machine.
    std::vector<std::string> recorded(std::chrono::milliseconds wait = 60000ms) {
        auto until = std::chrono::steady_clock::now() + wait;
        while (!fs::exists(out_) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        std::ifstream in(out_, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::string cur;
        for (char c : all) {
            if (c == '\0') {
                args.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        return args;
    }

    std::string dir_, out_, gate_;
};

TEST_F(Shell, ArgumentsArriveExactlyWithNothingExpanded) {
    const std::vector<std::string> args = {
        "/tmp/my topic.rtf", "$HOME", "`id`",  "$(touch " + dir_ + "/pwned)",
        "a;b|c&d>e",         "*",     "'q'\"", "",
        "caf\xe9 \xc3\xa9"};
    ASSERT_TRUE(process::Shell(script("record"), args));
    EXPECT_EQ(recorded(), args);
    EXPECT_FALSE(fs::exists(dir_ + "/pwned"));
    EXPECT_FALSE(fs::exists(dir_ + "/e"));
}

// The program records only after the test has looked, however long either takes: were Shell
// to wait for it, it would come back a minute later, with the record there.
TEST_F(Shell, DoesNotWaitForTheProgram) {
    ASSERT_TRUE(process::Shell(script("gated", true), {"late"}));
    EXPECT_FALSE(fs::exists(out_));
    std::ofstream{gate_};
    EXPECT_EQ(recorded(), std::vector<std::string>{"late"});
}

TEST_F(Shell, BareNameIsLookedUpInPath) {
    script("orb-test-recorder");
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", ("/nonexistent:" + dir_ + ":/usr/bin:/bin").c_str(), 1);
    bool started = process::Shell("orb-test-recorder", {"x y"});
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_EQ(recorded(), std::vector<std::string>{"x y"});
}

TEST_F(Shell, NothingToStartReportsFailure) {
    std::ofstream(dir_ + "/plain") << "#!/bin/sh\ntouch " << out_ << "\n"; // not executable
    std::ofstream(dir_ + "/badformat") << "no interpreter line\n";
    ::chmod((dir_ + "/badformat").c_str(), 0755);
    EXPECT_FALSE(process::Shell("", {"a"}));
    EXPECT_FALSE(process::Shell(dir_ + "/missing", {}));
    EXPECT_FALSE(process::Shell(dir_ + "/plain", {}));
    EXPECT_FALSE(process::Shell(dir_, {})); // a directory
    EXPECT_FALSE(process::Shell("orb-no-such-program-anywhere", {}));
    EXPECT_EQ(recorded(300ms), std::vector<std::string>{});
}

TEST_F(Shell, StartsInTheRequestedDirectory) {
    const std::string where = dir_ + "/elsewhere";
    fs::create_directory(where);
    const std::string program = dir_ + "/pwd.sh";
    std::ofstream(program) << "#!/bin/sh\npwd > '" << out_ << ".tmp'\nmv '" << out_ << ".tmp' '"
                           << out_ << "'\n";
    ::chmod(program.c_str(), 0755);
    ASSERT_TRUE(process::StartDetached({program, {}, process::ShellWindow::NormalFocus, where}));
    recorded(); // waits until the program has written its directory
    std::ifstream in(out_);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(fs::canonical(line), fs::canonical(where));
}

// What a started program finds open: the standard three and nothing of ours, neither the
// database the viewer reads nor a descriptor some library left inheritable.
TEST_F(Shell, AStartedProgramSeesOnlyTheStandardDescriptors) {
    std::ofstream(dir_ + "/data.hdb") << std::string(256, 'x');
    files::RecordFile db;
    ASSERT_TRUE(db.open(dir_ + "/data.hdb"));
    int careless[2];
    ASSERT_EQ(::pipe(careless), 0); // no close-on-exec
    const std::string program = dir_ + "/fds.sh";
    // ls lists its own descriptors: the three it was given and the one it reads the
    // listing through, which takes the lowest free number.
    std::ofstream(program) << "#!/bin/sh\nls /proc/self/fd > '" << out_ << ".tmp'\nmv '" << out_
                           << ".tmp' '" << out_ << "'\n";
    ::chmod(program.c_str(), 0755);
    const bool started = process::Shell(program, {});
    ::close(careless[0]);
    ::close(careless[1]);
    ASSERT_TRUE(started);
    recorded();
    std::ifstream in(out_);
    const std::string listing((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(listing, "0\n1\n2\n3\n");
}

TEST_F(Shell, RecordedServiceSeesTheRequestInsteadOfAProcess) {
    testsupport::ScopedTestServices fakes;
    EXPECT_TRUE(
        process::Shell("/opt/viewer/quick", {"/tmp/orb12.txt"}, process::ShellWindow::Hide));
    EXPECT_FALSE(process::Shell("", {"never"})); // refused before the service sees it
    ASSERT_EQ(fakes.programs->starts.size(), 1u);
    EXPECT_EQ(fakes.programs->starts[0].program, "/opt/viewer/quick");
    EXPECT_EQ(fakes.programs->starts[0].arguments, std::vector<std::string>{"/tmp/orb12.txt"});
    EXPECT_EQ(fakes.programs->starts[0].window, process::ShellWindow::Hide);
}

TEST(ShellService, RealStartIsTheDefaultAndComesBackAfterATest) {
    const auto real = services::registry().programs;
    ASSERT_NE(real, nullptr);
    {
        testsupport::ScopedTestServices fakes;
        EXPECT_NE(services::registry().programs, real);
    }
    EXPECT_EQ(services::registry().programs, real);
    EXPECT_FALSE(process::Shell("/opt/viewer/quick", {})); // nothing there to start
}

} // namespace
