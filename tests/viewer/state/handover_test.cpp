// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/state/handover.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fifo_swaps.h"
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

TEST_F(HandOver, LinkOrFifoAtTheNameIsNoHandOverAndStays) {
    const std::string target = scratch_.write("elsewhere", "-jid3");
    fs::create_symlink(target, file_);
    st.gHandOverLen = 5; // left over from a tick that failed
    EXPECT_FALSE(orb::state::ScanHandOver(st, dir_));
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_TRUE(fs::exists(target));
    fs::remove(file_);
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    EXPECT_FALSE(orb::state::ScanHandOver(st, dir_));
    EXPECT_TRUE(fs::is_fifo(file_));
}

// A helper thread swaps a FIFO in for the hand-over file and back again, as fast as it can,
// while the viewer polls: once opened by name after a check, the FIFO would hold the poll for
// good (the test would hang). Every text handed over is the regular file's.
TEST_F(HandOver, FifoSwappedInByAnotherProcessNeverHoldsThePoll) {
    const int taken = testsupport::ReadAlongsideFifoSwaps(scratch_, file_, "-jid7", [&] {
        const auto text = orb::state::ScanHandOver(st, dir_);
        if (text) {
            EXPECT_EQ(*text, "-jid7");
        }
        return text.has_value();
    });
    EXPECT_GT(taken, 0);
}

// Two starts hand over one after the other, the second while the viewer reads the first. The
// second must reach the viewer: deleting by name after the read would delete it unread.
TEST_F(HandOver, AHandOverArrivingDuringTheReadWaitsForTheNextTick) {
    auto handOver = [&](const std::string& text) { // as the loader writes: whole, by rename
        const std::string part = scratch_.write("part", text);
        ::rename(part.c_str(), file_.c_str());
    };
    int lost = 0;
    for (int round = 0; round < 1500; ++round) {
        const std::string first = "-jid" + std::to_string(2 * round + 1);
        const std::string second = "-jid" + std::to_string(2 * round + 2);
        std::atomic<bool> written{false};
        std::thread loader([&] {
            handOver(first);
            handOver(second);
            written = true;
        });
        std::vector<std::string> taken;
        for (;;) {
            if (auto text = orb::state::ScanHandOver(st, dir_))
                taken.push_back(*text);
            else if (written && !fs::exists(file_))
                break;
        }
        loader.join();
        // The first may be replaced before any tick saw it; the second, the last, never is.
        if (taken.empty() || taken.back() != second) ++lost;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(fs::is_empty(dir_));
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

namespace {

// Only the reader's own requests, and none longer than any request can be: anything else at
// the name is left where it is, unread, and every later tick leaves it too.
TEST_F(HandOver, ForeignOrOversizedFileIsNeitherReadNorDeleted) {
    struct Row {
        const char* name;
        std::size_t size;
        bool foreign;
    };
    for (const Row& r :
         {Row{"larger than 64 KB", static_cast<std::size_t>(orb::state::kHandOverLimit) + 1, false},
          Row{"exactly 64 KB is still a request",
              static_cast<std::size_t>(orb::state::kHandOverLimit), false},
          Row{"another user's", 6, true}}) {
        SCOPED_TRACE(r.name);
        write("-jid" + std::string(r.size - 4, '7'));
        if (r.foreign && ::chown(file_.c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "needs root to give a file to another user";
        const bool takeable =
            !r.foreign && r.size <= static_cast<std::size_t>(orb::state::kHandOverLimit);
        for (int tick = 0; tick < 2; ++tick) {
            const auto text = orb::state::ScanHandOver(st, dir_);
            EXPECT_EQ(text.has_value(), takeable && tick == 0);
        }
        EXPECT_EQ(fs::exists(file_), !takeable);
        if (!takeable) {
            EXPECT_EQ(fs::file_size(file_), r.size);
        }
        EXPECT_EQ(st.gHandOverLen, 0);
        fs::remove(file_);
    }
}

} // namespace
