// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up before any window: the settings in their order, the temporary directory, the
// first-run and single-instance decision, and the lock a running viewer holds.
#include "viewer/state/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/text/vbstring.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"

namespace {

namespace fs = std::filesystem;
using orb::state::InstanceLock;
using orb::state::StartPath;
using ::testing::ElementsAre;

// Runs each start-up step against fake settings or real scratch directories. ReadLocations
// collects the stored values, and ApplyLocations turns them into ViewerState fields, falling back
// to the given private directory when the configured one is empty or open to change by others.
// PrivateTempDir and RuntimeDirAmong choose directories; the runtime one must come out the same
// for each start, because InstanceLock keeps its lock there. Permissions and owners are set on
// real files, so one expectation depends on whether the tests run as root.
TEST(Locations, AreReadOnceInTheirOrderAndFillTheState) {
    // Has to exist before the calls below: they take no settings argument and reach the fake ones
    // through the services installed here.
    testsupport::ScopedTestServices fakes;
    fakes.settings->set("KEL", "loc", "view", "/usr/bin/xdg-open");
    fakes.settings->set("ORB", "loc", "tmp", "/home/me/tmp");
    fakes.settings->set("ORB", "loc", "pdf", "/usr/bin/evince");
    EXPECT_TRUE(orb::state::LocationsSetUp());
    const orb::state::Locations loc = orb::state::ReadLocations();
    // The exact list, so a repeated read or a changed order fails as well as a missing one.
    EXPECT_THAT(fakes.settings->reads, ElementsAre("KEL/loc/view", "ORB/loc/tmp", "ORB/loc/view",
                                                   "ORB/loc/htm", "ORB/loc/zip", "ORB/loc/pdf"));
    // loc keeps the values it has read, so emptying the settings changes LocationsSetUp but not
    // the ApplyLocations call that follows.
    fakes.settings->values.clear();
    EXPECT_FALSE(orb::state::LocationsSetUp());
    orb::state::ViewerState g;
    orb::state::ApplyLocations(g, loc, "/opt/orb/bin", "/run/user/1/orb-1");
    EXPECT_EQ(g.gTmpDir, "/home/me/tmp/");
    EXPECT_EQ(g.gPdfPath, "/usr/bin/evince");
    // The program stored above is under KEL, not ORB, so it does not become the viewer path.
    EXPECT_EQ(g.gViewPath, "");
    EXPECT_EQ(g.gAppDir, "/opt/orb/bin/");
}

// A stored path in lower case would not open on a file system that tells case apart, so
// ApplyLocations looks up the real spelling.
TEST(Locations, ProgramsStoredInLowerCaseAreFoundInTheirOwnCase) {
    testsupport::ScratchDir dir{"orb-programs-"};
    fs::create_directories(dir.path() + "Adobe/Reader");
    std::ofstream(dir.path() + "Adobe/Reader/AcroRd32.exe") << "#!/bin/sh\n";
    orb::state::Locations loc;
    loc.pdf = text::LCase(dir.path() + "adobe/reader/acrord32.exe");
    loc.view = "/no/such/viewer";
    orb::state::ViewerState g;
    orb::state::ApplyLocations(g, loc, "/opt/orb/bin", "/run/user/1/orb-1");
    // canonical fails for a path that does not exist, so a wrong spelling is caught, and links
    // above the scratch directory make no difference.
    EXPECT_EQ(fs::canonical(g.gPdfPath), fs::canonical(dir.path() + "Adobe/Reader/AcroRd32.exe"));
    EXPECT_EQ(g.gViewPath, "/no/such/viewer"); // nothing to find: kept as stored
}

// Adding the closing "/" to an empty value would give "/", hence the fallback before that step.
// The application directory already ends in "/" here and must not get a second one.
TEST(Locations, AnEmptyTmpUsesThePrivateDirectoryNotTheRoot) {
    orb::state::ViewerState g;
    orb::state::ApplyLocations(g, {}, "/opt/orb/bin/", "/run/user/1/orb-1");
    EXPECT_EQ(g.gTmpDir, "/run/user/1/orb-1/");
    EXPECT_EQ(g.gAppDir, "/opt/orb/bin/");
}

// A configured temporary directory is used only when no other user can change what it holds:
// programs are written there and then started by name, and whoever can rename a file over
// one in between chooses what runs.
TEST(Locations, AConfiguredTmpThatOthersCanChangeIsNotUsed) {
    struct Row {
        const char* name;
        const char* tmp; // under the scratch directory
        // A plain function pointer, so the lambdas cannot capture and get the base directory as an
        // argument.
        void (*make)(const std::string& base);
        bool used;
    } rows[] = {
        {"private to the user", "mine",
         [](const std::string& b) { fs::create_directory(b + "mine"); }, true},
        {"shared with the sticky bit", "shared",
         [](const std::string& b) {
             // The mode is set after creation because the umask does not apply to chmod. With the
             // sticky bit, a file can be renamed or removed only by its owner, the directory's
             // owner or root, which is why this directory is used although all may write to it.
             fs::create_directory(b + "shared");
             ::chmod((b + "shared").c_str(), 01777);
         },
         true},
        {"writable by others", "open",
         [](const std::string& b) {
             fs::create_directory(b + "open");
             ::chmod((b + "open").c_str(), 0777);
         },
         false},
        {"writable by the group", "group",
         [](const std::string& b) {
             // Write permission for the group is enough to refuse, even with no access for others.
             fs::create_directory(b + "group");
             ::chmod((b + "group").c_str(), 0770);
         },
         false},
        {"private, inside one others can write", "open/mine",
         [](const std::string& b) {
             // The inner directory is private, but whoever can write to "open" can rename it and
             // put another in its place, so the parents count too.
             fs::create_directories(b + "open/mine");
             ::chmod((b + "open").c_str(), 0777);
         },
         false},
        {"a link to a private one", "link/",
         [](const std::string& b) {
             fs::create_directory(b + "mine");
             // The link leads to "mine", and the state must name that target rather than the link.
             fs::create_directory_symlink(b + "mine", b + "link");
         },
         true},
        {"not made yet, in a private one", "mine/later",
         [](const std::string& b) { fs::create_directory(b + "mine"); }, true},
        {"not made yet, where others could make it", "open/later",
         [](const std::string& b) {
             // "later" does not exist, so the directory above it decides, and there others could
             // create it first.
             fs::create_directory(b + "open");
             ::chmod((b + "open").c_str(), 0777);
         },
         false},
        {"a file", "file", [](const std::string& b) { std::ofstream(b + "file") << "x"; }, false},
        {"owned by another user", "theirs",
         [](const std::string& b) {
             // Without root the directory stays the user's own and is expected to be used; as root
             // it goes to another user and is refused.
             fs::create_directory(b + "theirs");
             ::chmod((b + "theirs").c_str(), 0755);
             // Only root can give a directory away; another user's root-owned one is trusted.
             if (::getuid() == 0 && ::chown((b + "theirs").c_str(), 65534, 65534) != 0)
                 ADD_FAILURE() << "chown";
         },
         ::getuid() != 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::ScratchDir scratch{"orb-tmp-"};
        // ApplyLocations stores the real path, so the base must be free of links too before it can
        // serve as a prefix.
        const std::string base = fs::canonical(scratch.path()).string() + "/";
        r.make(base);
        orb::state::Locations loc;
        loc.tmp = base + r.tmp;
        orb::state::ViewerState g;
        // The returned text is empty when the configured directory is taken, and otherwise a
        // message for the user.
        const std::string said =
            orb::state::ApplyLocations(g, loc, "/opt/orb/bin", "/run/user/1/orb-1");
        if (r.used) {
            EXPECT_EQ(said, "");
            // The real path: a link in it is followed once, here.
            EXPECT_NE(g.gTmpDir, "/run/user/1/orb-1/");
            // rfind from position 0 matches only at the start, so this tests for a prefix.
            EXPECT_EQ(g.gTmpDir.rfind(base, 0), 0u) << g.gTmpDir;
            EXPECT_EQ(g.gTmpDir.find("link"), std::string::npos) << g.gTmpDir;
        } else {
            EXPECT_EQ(g.gTmpDir, "/run/user/1/orb-1/");
            EXPECT_THAT(said, ::testing::HasSubstr(loc.tmp));
            // The message has to name both the refused directory and the one used in its place.
            EXPECT_THAT(said, ::testing::HasSubstr("/run/user/1/orb-1"));
        }
        // Left as it was: nothing was made or changed in it.
        for (const char* later : {"mine/later", "open/later"})
            EXPECT_FALSE(fs::exists(base + later));
        ::chmod((base + "open").c_str(), 0700);
    }
}

TEST(StartDecision, FirstRunComesBeforeTheSecondInstance) {
    // The four rows are all combinations of the two flags. Another viewer matters only once the
    // settings exist.
    struct Row {
        bool setUp;
        bool another;
        StartPath path;
    } rows[] = {
        {false, false, StartPath::FirstRun},
        {false, true, StartPath::FirstRun},
        {true, true, StartPath::HandOff},
        {true, false, StartPath::Viewer},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.setUp ? "set up" : "first run") +
                     (r.another ? " +another" : ""));
        EXPECT_EQ(orb::state::DecideStart(r.setUp, r.another), r.path);
    }
}

// base plays the part of the system's temporary directory. ours() is the name expected when it is
// free: with user id 1000, "orb-1000" under base.
class PrivateDir : public ::testing::Test {
  protected:
    testsupport::ScratchDir base{"orb-private-"};
    std::string ours() const { return base.path() + "orb-" + std::to_string(::getuid()); }
};

TEST_F(PrivateDir, IsMadeOnceAndKept) {
    const std::string dir = orb::state::PrivateTempDir(base.path());
    EXPECT_EQ(dir, ours());
    EXPECT_TRUE(orb::state::IsPrivateDir(dir));
    // The second call meets the directory made by the first and must accept it instead of making
    // another.
    EXPECT_EQ(orb::state::PrivateTempDir(base.path()), dir);
}

// A name already taken by something that is not a private directory of ours: the files go
// to a fresh directory instead.
TEST_F(PrivateDir, ATakenNameGivesAFreshDirectory) {
    struct Row {
        const char* name;
        // Puts something at the expected name before PrivateTempDir runs; base is there for the
        // row that needs a second place.
        void (*plant)(const std::string& at, const std::string& base);
    } rows[] = {
        {"open for others",
         [](const std::string& at, const std::string&) {
             fs::create_directory(at);
             ::chmod(at.c_str(), 0777);
         }},
        {"readable by the group",
         [](const std::string& at, const std::string&) {
             // Nobody else can write with 0750, yet it is refused: private here means no access
             // for the group at all.
             fs::create_directory(at);
             ::chmod(at.c_str(), 0750);
         }},
        {"a link to a private directory",
         [](const std::string& at, const std::string& base) {
             // The target alone would pass as private, so the check has to look at the name itself
             // and not follow the link.
             fs::create_directory(base + "elsewhere");
             ::chmod((base + "elsewhere").c_str(), 0700);
             fs::create_directory_symlink(base + "elsewhere", at);
         }},
        {"a file", [](const std::string& at, const std::string&) { std::ofstream(at) << "x"; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::ScratchDir scratch{"orb-taken-"};
        const std::string at = scratch.path() + "orb-" + std::to_string(::getuid());
        r.plant(at, scratch.path());
        const std::string dir = orb::state::PrivateTempDir(scratch.path());
        EXPECT_NE(dir, at);
        // The fresh directory keeps the parent and the "orb-" prefix; the rest of its name is left
        // open.
        EXPECT_EQ(dir.rfind(scratch.path() + "orb-", 0), 0u) << dir;
        EXPECT_TRUE(orb::state::IsPrivateDir(dir));
    }
}

// Every start of the user's finds the same runtime directory, so the second start sees the
// first viewer's lock, and none leaves a directory of its own behind.
TEST_F(PrivateDir, TheRuntimeDirectoryIsTheSameForEveryStart) {
    const std::string uid = std::to_string(::getuid());
    struct Row {
        const char* name;
        // The flags steer what RuntimeDirAmong is told or finds: an empty desktop path, a system
        // path that does not exist, or a file sitting at ORB's name in the temporary directory.
        bool xdgSet, systemThere, tmpNameTaken;
        // A closing "-" marks where the user id is added: "tmp/orb-" becomes "tmp/orb-1000" for id
        // 1000.
        const char* want; // under base
    } rows[] = {
        {"the desktop's", true, true, false, "xdg"},
        {"the system's without the variable", false, true, false, "run"},
        {"ORB's under the temporary directory", false, false, false, "tmp/orb-"},
        {"the cache's when another user has that name", false, false, true, "cache/orb"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::ScratchDir scratch{"orb-runtime-"};
        const std::string b = scratch.path();
        // All three are made for each row, so the order of preference decides and not merely what
        // exists.
        for (const char* d : {"xdg", "run", "tmp"}) {
            fs::create_directory(b + d);
            ::chmod((b + d).c_str(), 0700);
        }
        // A plain file is enough to play the taken name, since it cannot serve as a directory, and
        // needs no second user.
        if (r.tmpNameTaken) std::ofstream(b + "tmp/orb-" + uid) << "someone else's";
        files::RuntimePlaces places{r.xdgSet ? b + "xdg" : "",
                                    r.systemThere ? b + "run" : b + "no-run", b + "tmp",
                                    b + "cache"};
        std::string want = b + r.want;
        if (want.back() == '-') want += uid;
        const std::string first = files::RuntimeDirAmong(places);
        EXPECT_EQ(first, want);
        // Stays in scope to the end of the round, so the second Acquire meets a lock that is still
        // held.
        auto viewer = InstanceLock::Acquire(first, "/home/me");
        ASSERT_NE(viewer.lock, nullptr);
        const std::string second = files::RuntimeDirAmong(places);
        EXPECT_EQ(second, first);
        EXPECT_TRUE(InstanceLock::Acquire(second, "/elsewhere").anotherViewer);
        std::vector<std::string> inTmp;
        for (const auto& e : fs::directory_iterator(b + "tmp"))
            inTmp.push_back(e.path().filename().string());
        // At most ORB's own directory or the planted file may be there; a second entry would mean
        // that a start had made one for itself.
        EXPECT_LE(inTmp.size(), 1u) << "a directory of its own was left in the temporary one";
    }
}

class Lock : public ::testing::Test {
  protected:
    testsupport::ScratchDir runtime{"orb-runtime-"};
};

TEST_F(Lock, TheRunningViewerHoldsItAndNamesItsDirectory) {
    InstanceLock::Result first = InstanceLock::Acquire(runtime.path(), "/home/me/docs");
    ASSERT_NE(first.lock, nullptr);
    EXPECT_FALSE(first.anotherViewer);
    EXPECT_EQ(InstanceLock::RunningViewerDir(runtime.path()), "/home/me/docs");

    // Both attempts come from one process, so the lock must exclude a second holder even there. A
    // record lock set with fcntl belongs to the process and would not.
    InstanceLock::Result second = InstanceLock::Acquire(runtime.path(), "/elsewhere");
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_TRUE(second.anotherViewer);
    // The failed attempt must not have replaced the stored directory with its own "/elsewhere".
    EXPECT_EQ(InstanceLock::RunningViewerDir(runtime.path()), "/home/me/docs");

    // Destroying the lock object is what releases it; the next Acquire depends on that.
    first.lock.reset(); // the viewer ends
    InstanceLock::Result third = InstanceLock::Acquire(runtime.path(), "/elsewhere");
    EXPECT_NE(third.lock, nullptr);
    EXPECT_FALSE(third.anotherViewer);
}

// A real child process is needed, because SIGKILL ends it without running destructors, so the lock
// has to go with the process.
TEST_F(Lock, AViewerThatWasKilledLeavesNothingStuck) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock::Result r = InstanceLock::Acquire(runtime.path(), "/crashed");
        const char ok = r.lock ? 'y' : 'n';
        // Sent only after Acquire, so the parent's read blocks until the child's attempt is over.
        // The child then pauses with the lock in hand.
        [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    // Shows that the child really held the lock; without this the last check could pass for the
    // wrong reason.
    EXPECT_TRUE(InstanceLock::Acquire(runtime.path(), "/me").anotherViewer);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Comes after waitpid, as kill only sends the signal and the child could still hold the lock
    // for a moment.
    InstanceLock::Result after = InstanceLock::Acquire(runtime.path(), "/me");
    EXPECT_NE(after.lock, nullptr);
    EXPECT_FALSE(after.anotherViewer);
}

// A null lock alone does not mean a second instance. Callers must look at anotherViewer, or a
// start without a runtime directory would hand its request to nobody.
TEST_F(Lock, WithoutARuntimeDirectoryThisProcessIsTheViewer) {
    InstanceLock::Result r = InstanceLock::Acquire(runtime.path() + "missing/", "/me");
    EXPECT_EQ(r.lock, nullptr);
    EXPECT_FALSE(r.anotherViewer);
    // No value at all, which a caller can tell apart from an empty directory name.
    EXPECT_EQ(InstanceLock::RunningViewerDir(runtime.path() + "missing/"), std::nullopt);
}

} // namespace
