// SPDX-License-Identifier: GPL-3.0-or-later
#include "loader/frmorbldr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/forms/qt_app.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"

namespace {

namespace fs = std::filesystem;

// Runs the loader's form through its two stages: Form_Load writes the command line to the
// hand-over file and starts a timer, and the tick activates the viewer, sends Enter if its window
// was found, and ends the program. The fixture points the form at a scratch directory and puts
// recording fakes in place of window handling and program end, so a tick can run inside the test
// process.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoaderWindow : public ::testing::Test {
  protected:
    // Runs after all members are built, so the scratch directory already exists when the form is
    // given its path.
    LoaderWindow() { frm.handOverDir = scratch.path(); }
    AppGuard app;
    testsupport::ScopedTestServices fakes;
    const testsupport::ScratchDir scratch{"orb-loader-"};
    loader::frmORBLdr frm;
};

TEST_F(LoaderWindow, LoadWritesTheCommandLineThenStartsTheTimer) {
    // The loader looks for the viewer by a title it must not answer to itself.
    EXPECT_NE(frm.Caption(), loader::kViewerTitle);
    EXPECT_FALSE(frm.tmrORBLdr.Enabled());

    ASSERT_EQ(frm.Form_Load("-DB/data/tour.hdb -JID11"), 0);
    EXPECT_EQ(contents(scratch.file("ORBTopic.dat")), "-DB/data/tour.hdb -JID11");
    EXPECT_TRUE(frm.tmrORBLdr.Enabled());
    EXPECT_EQ(frm.tmrORBLdr.Interval(), 500);
    EXPECT_TRUE(fakes.windows->activated.empty()); // nothing happens before the tick
}

TEST_F(LoaderWindow, UnwritableFileStopsBeforeTheTimer) {
    // This folder is never created, so opening a file in it fails with ENOENT, for root too.
    frm.handOverDir = scratch.file("missing/");
    EXPECT_EQ(frm.Form_Load("-jid2"), 1);
    EXPECT_NE(frm.Failure().find(std::strerror(ENOENT)), std::string::npos) << frm.Failure();
    EXPECT_FALSE(frm.tmrORBLdr.Enabled());
}

TEST_F(LoaderWindow, TickActivatesTheViewerSendsEnterAndEnds) {
    struct Row {
        const char* name;
        bool viewerRuns;
        int enters;
    };
    for (const Row& r :
         {Row{"viewer window found", true, 1}, Row{"no window titled orb", false, 0}}) {
        SCOPED_TRACE(r.name);
        // Takes over from the fixture's fakes for one row, so the counts of activations, Enters
        // and endings start at zero each time.
        testsupport::ScopedTestServices services;
        services.windows->found = r.viewerRuns;
        ASSERT_EQ(frm.Form_Load(""), 0); // an empty request still activates the viewer

        // Called directly instead of waiting 500 ms for the timer to fire.
        frm.tmrORBLdr_Timer();
        // The activation is tried in both rows; only the Enter depends on whether it found a
        // window.
        EXPECT_EQ(services.windows->activated, std::vector<std::string>{"orb"});
        EXPECT_EQ(services.windows->enters, r.enters);
        EXPECT_EQ(services.ending->count, 1);
        EXPECT_FALSE(frm.tmrORBLdr.Enabled());
        // The file stays for the viewer's poll, or for a viewer started later.
        EXPECT_TRUE(fs::exists(scratch.file("ORBTopic.dat")));
        EXPECT_EQ(fs::file_size(scratch.file("ORBTopic.dat")), 0u);
    }
}

} // namespace
