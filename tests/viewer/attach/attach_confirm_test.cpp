#include "viewer/page/attach_confirm.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/test_services.h"
#include "platform/process/shell.h"
#include "tests/support/scratch_dir.h"
#include "viewer/page/attach.h"

namespace orb::page {
namespace {

namespace fs = std::filesystem;

// The question box the window passes: Yes/No, question icon, No as the default button; only
// Yes lets the program start.
TEST(ConfirmByMsgBox, only_yes_starts_and_no_is_the_default) {
    const testsupport::ScratchDir scratch{"orb_confirm_test_"};
    const std::string& dir = scratch.path();
    state::ViewerState g;
    g.gTmpDir = dir;
    g.gTopicText = "MZ";
    std::vector<process::ShellRequest> started;
    process::ScopedShellService shell([&](const process::ShellRequest& r) {
        started.push_back(r);
        return true;
    });
    AttachServices services{[] { return std::string("01:02:03"); }, ConfirmByMsgBox};

    forms::ScopedTestServices test;
    for (int reply : {forms::vbNo, forms::vbCancel, forms::vbOK}) {
        test.messageBox->answer = reply;
        EXPECT_FALSE(OpenAttachedFile(g, "exe", "Tool", services).started) << reply;
    }
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(fs::exists(dir + "orb03.exe"));

    test.messageBox->answer = forms::vbYes;
    EXPECT_TRUE(OpenAttachedFile(g, "exe", "Tool", services).started);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, dir + "orb03.exe");

    ASSERT_EQ(test.messageBox->calls.size(), 4u);
    for (const auto& call : test.messageBox->calls) {
        EXPECT_EQ(call.style, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
        EXPECT_EQ(call.prompt, StartQuestion("Tool", 0));
    }
}

} // namespace
} // namespace orb::page
