// SPDX-License-Identifier: GPL-3.0-or-later
// The program's life on the offscreen platform: the splash's load and its three ways, the
// main window taking over, and the shutdown window ending it all.
#include <QApplication>
#include <QTimer>

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/process/signals.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "tools/hdbpack/builder.h"
#include "viewer/state/startup.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/frmorbshutdown.h"
#include "viewer/window/orb_program.h"

namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

class Program : public ::testing::Test {
  protected:
    Program() {
        ensureApp();
        // What the viewer remembers goes to a folder of the test's own, never the user's: a
        // place or topic kept from another run would change what this one shows.
        if (const char* data = std::getenv("XDG_DATA_HOME")) savedData_ = data;
        ::setenv("XDG_DATA_HOME", (runtime.path() + "data").c_str(), 1);
        fakes.settings->set("KEL", "loc", "view", "/usr/bin/xdg-open");
        fs::create_directory(runtime.path() + "run");
        dbPath = runtime.path() + "house.hdb";
        EXPECT_TRUE(hdbpack::build(database("Rooms", "Hall")).write(dbPath));
    }
    // One class with one topic, JID 2.
    static hdbpack::Database database(const std::string& className, const std::string& title) {
        hdbpack::Database db;
        db.classes = {className};
        db.objects = {hdbpack::makeObject(orb::hdb::kind::Topic, className, title, 2,
                                          "{\\rtf1 The " + title + ".\\par}")};
        return db;
    }
    ~Program() override {
        if (savedData_)
            ::setenv("XDG_DATA_HOME", savedData_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    orb::window::StartContext start(std::vector<std::string> args) const {
        return {
            std::move(args), "/opt/orb/bin", runtime.path() + "here", runtime.path() + "run", {}};
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    testsupport::ScopedTestServices fakes;
    testsupport::ScratchDir runtime{"orb-program-"};
    orb::state::ViewerState g;
    std::string dbPath;

  private:
    std::optional<std::string> savedData_;
};

TEST_F(Program, TheFirstRunSaysSoStartsTheSetupAndEnds) {
    fakes.settings->values.clear();
    // Even with another viewer running: the first-run test comes first.
    auto other = orb::state::InstanceLock::Acquire(runtime.path() + "run", "/elsewhere");
    ASSERT_NE(other.lock, nullptr);
    orb::window::OrbProgram program(g, start({"-jid2"}));
    program.Start();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, orb::window::kFirstRunMessage);
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, services::vbInformation);
    EXPECT_EQ(fakes.messageBoxes->calls[0].title, "ORB");
    ASSERT_EQ(fakes.programs->starts.size(), 1u);
    EXPECT_EQ(fakes.programs->starts[0].program, "UMASetup"); // none beside ORB: from PATH
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_FALSE(program.Splash()->Visible());
    EXPECT_THAT(fakes.settings->reads, ElementsAre("KEL/loc/view"));
}

TEST_F(Program, ASecondStartHandsItsRequestToTheRunningViewerAndEnds) {
    auto running = orb::state::InstanceLock::Acquire(runtime.path() + "run", "/home/me/viewer");
    ASSERT_NE(running.lock, nullptr);
    orb::window::OrbProgram program(g, start({"-DBHouse.hdb", "-JID2"}));
    program.Start();
    ASSERT_EQ(fakes.programs->starts.size(), 1u);
    const services::ProgramStart& s = fakes.programs->starts[0];
    EXPECT_EQ(s.program, "orbldr");
    EXPECT_EQ(s.workingDirectory, "/home/me/viewer");
    EXPECT_EQ(s.arguments,
              std::vector<std::string>{"-DB" + runtime.path() + "here/House.hdb -JID2"});
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_EQ(fakes.ending->status, 0);
    EXPECT_FALSE(program.Splash()->Visible());
    EXPECT_EQ(program.MainWindow(), nullptr);
}

// A request the loader could not pass on is said where a start from the desktop shows it.
TEST_F(Program, ASecondStartShowsTheLoadersRefusalInABox) {
    auto running = orb::state::InstanceLock::Acquire(runtime.path() + "run", "/home/me/viewer");
    fakes.programs->exitStatus = 1;
    fakes.programs->standardError = "orbldr: the request was not passed on: it is stuck\n";
    orb::window::OrbProgram program(g, start({"-jid", "7"}));
    program.Start();
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt,
              "orbldr: the request was not passed on: it is stuck");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, services::vbCritical);
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_EQ(fakes.ending->status, 1);
}

TEST_F(Program, ASecondStartWithoutARelativePathPassesItsArgumentsUnchanged) {
    auto running = orb::state::InstanceLock::Acquire(runtime.path() + "run", "/home/me/viewer");
    orb::window::OrbProgram program(g, start({"-jid", "7"}));
    program.Start();
    ASSERT_EQ(fakes.programs->starts.size(), 1u);
    EXPECT_EQ(fakes.programs->starts[0].arguments, (std::vector<std::string>{"-jid", "7"}));
}

TEST_F(Program, TheSplashShowsThenTheMainWindowTakesOverWithTheCommandLine) {
    fakes.settings->set("ORB", "loc", "pdf", "/usr/bin/evince");
    orb::window::OrbProgram program(g, start({"-DB" + dbPath, "-JID2"}));
    program.Start();
    ASSERT_NE(program.Splash(), nullptr);
    EXPECT_TRUE(program.Splash()->Visible());
    EXPECT_TRUE(program.Splash()->tmrORBSplash.Enabled());
    EXPECT_EQ(program.Splash()->tmrORBSplash.Interval(), 2000);
    EXPECT_EQ(program.Splash()->lblFullName.Caption(), "Orbiscope version 1.1");
    EXPECT_EQ(g.gPdfPath, "/usr/bin/evince");
    EXPECT_EQ(g.gAppDir, "/opt/orb/bin/");
    EXPECT_EQ(program.MainWindow(), nullptr);

    program.Splash()->tmrORBSplash_Timer();
    settle();
    EXPECT_EQ(program.Splash(), nullptr); // closed and gone
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_TRUE(program.MainWindow()->Visible());
    EXPECT_EQ(program.MainWindow()->Caption(), "orb");
    EXPECT_EQ(g.gJID, 2);
    EXPECT_TRUE(g.gDBFile.isOpen());
    EXPECT_TRUE(fakes.programs->starts.empty());
    EXPECT_EQ(fakes.ending->count, 0);
}

// The database is read while the splash waits; a file changed meanwhile is read again, so
// the window shows the file as it is when the window opens, whichever way it was changed.
TEST_F(Program, ADatabaseChangedWhileTheSplashWaitsIsShownAsItIsThen) {
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced by another file" : "written again in place");
        ASSERT_TRUE(hdbpack::build(database("Rooms", "Hall")).write(dbPath));
        orb::state::ViewerState state;
        orb::window::OrbProgram program(state, start({"-DB" + dbPath, "-JID2"}));
        program.Start();
        ::usleep(200000); // the small file is long read by then
        const std::string written = replaced ? dbPath + ".new" : dbPath;
        ASSERT_TRUE(hdbpack::build(database("Garden", "Lawn")).write(written));
        if (replaced) fs::rename(written, dbPath);
        program.Splash()->tmrORBSplash_Timer();
        settle();
        ASSERT_NE(program.MainWindow(), nullptr);
        EXPECT_NE(program.MainWindow()->tvwAll.Nodes.Item("_cGarden"), nullptr);
        EXPECT_EQ(program.MainWindow()->tvwAll.Nodes.Item("_cRooms"), nullptr);
    }
}

TEST_F(Program, ClosingTheMainWindowHaltsThenEndsWithTheTemporaryFilesGone) {
    orb::window::OrbProgram program(g, start({"-DB" + dbPath, "-JID2"}));
    program.Start();
    program.Splash()->tmrORBSplash_Timer();
    settle();
    std::ofstream(g.gTmpDir + "orb07.bmp") << "x";
    std::ofstream(g.gTmpDir + "orb12.exe") << "x";
    std::ofstream(g.gTmpDir + "keep.txt") << "x";

    program.MainWindow()->fileExit.PerformClick();
    orb::window::frmORBShutdown* halt = program.Shutdown();
    ASSERT_NE(halt, nullptr);
    EXPECT_TRUE(halt->Visible());
    EXPECT_EQ(halt->lblHalting.Caption(), "Halting..................");
    EXPECT_TRUE(halt->tmrShutdown.Enabled());
    EXPECT_EQ(halt->tmrShutdown.Interval(), 3000);
    EXPECT_EQ(fakes.ending->count, 0);
    EXPECT_TRUE(g.gDBFile.isOpen());

    halt->tmrShutdown_Timer();
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_FALSE(g.gDBFile.isOpen());
    EXPECT_FALSE(fs::exists(g.gTmpDir + "orb07.bmp"));
    EXPECT_FALSE(fs::exists(g.gTmpDir + "orb12.exe"));
    EXPECT_TRUE(fs::exists(g.gTmpDir + "keep.txt"));
}

// A request that comes while the viewer halts, on the bus or in the hand-over file, is not
// carried out by the window that is going, where nobody would see it, but kept for the start
// the program makes of itself once it has halted.
TEST_F(Program, ARequestWhileHaltingIsKeptForTheStartAfterTheHalt) {
    const std::string garden = runtime.path() + "garden.hdb";
    ASSERT_TRUE(hdbpack::build(database("Garden", "Lawn")).write(garden));
    const std::string request = "-DB" + garden + " -JID2";
    for (const bool file : {false, true}) {
        SCOPED_TRACE(file ? "in the hand-over file" : "on the bus");
        orb::state::ViewerState state;
        orb::window::OrbProgram program(state, start({"-DB" + dbPath, "-JID2"}));
        program.Start();
        program.Splash()->tmrORBSplash_Timer();
        settle();
        ASSERT_NE(program.MainWindow(), nullptr);
        program.MainWindow()->handOverDir = runtime.path();
        EXPECT_FALSE(program.RequestAfterHalt().has_value()) << "no halt, nothing kept";

        program.MainWindow()->fileExit.PerformClick();
        ASSERT_NE(program.Shutdown(), nullptr);
        if (file)
            std::ofstream(runtime.path() + "ORBTopic.dat") << request;
        else
            program.TakeRequest({request, "token-7"});
        settle();
        EXPECT_EQ(state.gDBPath.find("garden.hdb"), std::string::npos)
            << "the halting window opened the request";
        program.Shutdown()->tmrShutdown_Timer();

        const std::optional<instance::Request> again = program.RequestAfterHalt();
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->text, request);
        EXPECT_EQ(again->activationToken, file ? "" : "token-7");
        EXPECT_FALSE(fs::exists(runtime.path() + "ORBTopic.dat"));
        EXPECT_FALSE(program.RequestAfterHalt().has_value()) << "kept for one start only";
    }
}

// The directory made for the temporary files goes with them, but never one the user
// configured and never the shared one while another viewer of the user may use it.
TEST_F(Program, TheDirectoryMadeForTheTemporaryFilesGoesWithThem) {
    const std::string shared = runtime.path() + "run/orb-" + std::to_string(::getuid());
    struct Row {
        const char* name;
        bool configured;   // a tmp setting naming a private directory of the user's
        bool nameTaken;    // the shared name is no private directory: a fresh one is made
        bool withLock;     // this process is the user's one viewer
        bool privateStays; // the private directory (shared or fresh) is there after the end
    } rows[] = {
        {"the shared directory of the one viewer", false, false, true, false},
        {"a fresh one when the name is taken", false, true, true, false},
        {"unused beside a configured one", true, false, true, false},
        {"shared, without the lock another viewer may hold", false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(runtime.path() + "run");
        fs::create_directory(runtime.path() + "run");
        if (r.nameTaken) std::ofstream(shared) << "someone else's";
        const std::string configured = runtime.path() + "configured";
        fs::create_directory(configured);
        fakes.settings->values.erase({"orb", "loc", "tmp"});
        if (r.configured) fakes.settings->set("ORB", "loc", "tmp", configured);
        orb::state::ViewerState state;
        // A lock file that cannot be opened: this process is a viewer without the lock.
        if (!r.withLock) fs::create_directory(runtime.path() + "run/orb.lock");
        orb::window::OrbProgram program(state, start({"-DB" + dbPath, "-JID2"}));
        program.Start();
        ASSERT_NE(program.Splash(), nullptr);
        program.Splash()->tmrORBSplash_Timer();
        settle();
        ASSERT_FALSE(state.gTmpDir.empty());
        std::string privateDir = state.gTmpDir.substr(0, state.gTmpDir.size() - 1);
        if (r.configured) {
            EXPECT_EQ(privateDir, fs::canonical(configured).string());
            privateDir = r.withLock ? shared : privateDir;
        }
        ASSERT_TRUE(fs::is_directory(privateDir)) << privateDir;
        std::ofstream(state.gTmpDir + "orb07.exe") << "x";

        program.MainWindow()->fileExit.PerformClick();
        ASSERT_NE(program.Shutdown(), nullptr);
        program.Shutdown()->tmrShutdown_Timer();
        EXPECT_FALSE(fs::exists(state.gTmpDir + "orb07.exe"));
        EXPECT_EQ(fs::exists(privateDir), r.privateStays) << privateDir;
        EXPECT_TRUE(fs::is_directory(configured));
        if (r.nameTaken) {
            EXPECT_TRUE(fs::is_regular_file(shared));
        }
        fs::remove_all(configured);
    }
}

// A second start that had to make a fresh directory of its own leaves none behind; the shared
// one stays for the running viewer.
TEST_F(Program, ASecondStartLeavesNoDirectoryOfItsOwn) {
    auto running = orb::state::InstanceLock::Acquire(runtime.path() + "run", "/home/me/viewer");
    ASSERT_NE(running.lock, nullptr);
    const std::string shared = runtime.path() + "run/orb-" + std::to_string(::getuid());
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "the shared name taken" : "the shared directory");
        fs::remove(shared);
        if (taken) std::ofstream(shared) << "someone else's";
        orb::state::ViewerState state;
        orb::window::OrbProgram program(state, start({"-jid7"}));
        program.Start();
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(runtime.path() + "run"))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_THAT(left, ElementsAre("orb-" + std::to_string(::getuid()), "orb.lock"));
        EXPECT_EQ(fs::is_directory(shared), !taken);
    }
}

// SIGTERM arrives while a modal box is open, here the "Missing <l>" of a topic whose literal
// blocks never close, shown as a real box with its own event loop: the box goes at once
// (answering as Escape does) and the program ends through its shutdown window.
TEST_F(Program, ATerminationSignalWhileABoxIsOpenEndsThroughTheShutdown) {
    hdbpack::Database db;
    db.classes = {"Rooms"};
    std::string flood = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i)
        flood += "<L>x ";
    db.objects = {hdbpack::makeObject(orb::hdb::kind::Topic, "Rooms", "Flood", 2, flood + "}")};
    const std::string floodPath = runtime.path() + "flood.hdb";
    ASSERT_TRUE(hdbpack::build(db).write(floodPath));
    services::registry().messageBoxes = fakes.real().messageBoxes;

    orb::window::OrbProgram program(g, start({"-DB" + floodPath, "-JID2"}));
    QObject listener;
    ASSERT_TRUE(process::OnTerminationSignals(&listener, [&] { program.Terminate(); }));
    program.Start();

    // Raised once a box is up; then, once the signal has reached the program, what is left
    // open is noted and closed, so that a box the signal did not close cannot hold the test.
    bool raised = false, boxOutlivedTheSignal = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!raised) {
            if (!box) return;
            raised = true;
            ::raise(SIGTERM);
            return;
        }
        if (!program.Shutdown()) return; // not delivered yet
        watch.stop();
        if (box) {
            boxOutlivedTheSignal = true;
            box->close();
        }
    });
    watch.start(0);
    program.Splash()->tmrORBSplash_Timer(); // the main window, its layout and the box
    settle();
    watch.stop();

    EXPECT_TRUE(raised);
    EXPECT_FALSE(boxOutlivedTheSignal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_NE(program.Shutdown(), nullptr);
    EXPECT_TRUE(program.Shutdown()->Visible());
    EXPECT_FALSE(program.MainWindow()->widget()->isVisible()); // closed
    program.Shutdown()->tmrShutdown_Timer();
    EXPECT_EQ(fakes.ending->count, 1);
}

TEST_F(Program, ATerminationSignalBeforeTheMainWindowEndsAtOnce) {
    orb::window::OrbProgram program(g, start({}));
    program.Start();
    program.Terminate();
    EXPECT_EQ(fakes.ending->count, 1);
}

} // namespace
