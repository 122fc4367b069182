#include "viewer/state/handover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"
#include "viewer/state/invocation.h"

namespace {

namespace fs = std::filesystem;

class HandOver : public ::testing::Test {
  protected:
    void write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }

    const testsupport::ScratchDir scratch_{"orb-handover-"};
    // Without its "/": the scan adds the separator itself.
    const std::string dir_ = fs::path(scratch_.path()).parent_path().string();
    const std::string file_ = scratch_.file("ORBTopic.dat");
    orb::state::ViewerState st;
};

TEST_F(HandOver, EmptyFileIsNeitherReadNorDeleted) {
    write("");
    st.gHandOver = "earlier";
    EXPECT_FALSE(orb::state::ScanHandOver(st, dir_));
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_EQ(st.gHandOverLen, 0);
    EXPECT_EQ(st.gHandOver, "earlier");
}

TEST_F(HandOver, TextIsTakenDeletedAndShown) {
    st.gDBPath = "/data/tour.hdb";
    st.gJID = 2;
    write("-jid7");
    auto text = orb::state::ScanHandOver(st, dir_);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "-jid7");
    EXPECT_EQ(st.gHandOver, "-jid7");
    EXPECT_EQ(st.gHandOverLen, 0);
    EXPECT_FALSE(fs::exists(file_));

    orb::state::InitPlan plan = orb::state::ApplyInvocation(st, *text);
    EXPECT_EQ(plan.branch, orb::state::InitBranch::ShowTopic);
    EXPECT_EQ(st.gJID, 7);

    // Taken once: the next tick finds nothing.
    EXPECT_FALSE(orb::state::ScanHandOver(st, dir_));
}

TEST_F(HandOver, BytesArriveUnframedAndUnchanged) {
    const std::string bytes = "-DBc:\\caf\xe9.hdb\r\n -JID2 ";
    write(bytes);
    auto text = orb::state::ScanHandOver(st, dir_);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, bytes);
}

TEST_F(HandOver, MissingFileKeepsTheLengthAndReplaysNothing) {
    EXPECT_FALSE(orb::state::ScanHandOver(st, dir_));
    EXPECT_EQ(st.gHandOverLen, 0);

    // Left over from a tick whose file vanished before it was read: the earlier text must
    // not be handed over a second time.
    st.gHandOverLen = 5;
    st.gHandOver = "-jid3";
    EXPECT_FALSE(orb::state::ScanHandOver(st, dir_));
    EXPECT_EQ(st.gHandOverLen, 5);
    EXPECT_EQ(st.gHandOver, "-jid3");

    // Once a file appears its own size counts again.
    write("-jid44");
    auto text = orb::state::ScanHandOver(st, dir_);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "-jid44");
}

TEST_F(HandOver, DirectoryNamedLikeTheFileIsNoHandOver) {
    fs::create_directory(file_);
    EXPECT_FALSE(orb::state::ScanHandOver(st, dir_));
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(HandOver, BareNameUsesTheWorkingDirectory) {
    write("-jid9");
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    auto text = orb::state::ScanHandOver(st);
    fs::current_path(before);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "-jid9");
    EXPECT_FALSE(fs::exists(file_));
}

} // namespace
