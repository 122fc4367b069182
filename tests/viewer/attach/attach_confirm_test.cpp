// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"
#include "viewer/page/attach.h"

namespace orb::page {
namespace {

namespace fs = std::filesystem;

// The question box: Yes/No, question icon, No as the default button; only Yes lets the
// program start.
TEST(StartQuestion, only_yes_starts_and_no_is_the_default) {
    const testsupport::ScratchDir scratch{"orb_confirm_test_"};
    const std::string& dir = scratch.path();
    state::ViewerState g;
    g.gTmpDir = dir;
    g.gTopicText = "MZ";
    testsupport::ScopedTestServices test;
    // The fixed time makes the temporary file's name predictable: its seconds, 03, reappear in
    // "orb03.exe".
    test.clock->time = "01:02:03";
    // A reference and not a copy, so starts recorded later show up in it.
    const std::vector<services::ProgramStart>& started = test.programs->starts;

    // Cancel and OK are tried as well as No, so a check that merely excludes No would fail here.
    for (int reply : {services::vbNo, services::vbCancel, services::vbOK}) {
        test.messageBoxes->answer = reply;
        EXPECT_FALSE(OpenAttachedFile(g, "exe", "Tool").started) << reply;
    }
    EXPECT_TRUE(started.empty());
    // Refusing must leave no program file behind either.
    EXPECT_FALSE(fs::exists(dir + "orb03.exe"));

    test.messageBoxes->answer = services::vbYes;
    EXPECT_TRUE(OpenAttachedFile(g, "exe", "Tool").started);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, dir + "orb03.exe");

    // Three refusals and one consent: the question is asked each time, and no earlier answer is
    // remembered.
    ASSERT_EQ(test.messageBoxes->calls.size(), 4u);
    for (const auto& call : test.messageBoxes->calls) {
        EXPECT_EQ(call.style,
                  services::vbYesNo + services::vbQuestion + services::vbDefaultButton2);
        EXPECT_EQ(call.prompt, StartQuestion("Tool", 0));
    }
}

} // namespace
} // namespace orb::page
