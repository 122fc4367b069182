// SPDX-License-Identifier: GPL-3.0-or-later
#include "loader/handover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "viewer/state/handover.h"

namespace {

namespace fs = std::filesystem;

// Checks the one-file mailbox between loader and viewer, with WriteHandOver on one side and the
// viewer's ScanHandOver on the other. A write ends as Written, as Unclaimed when an earlier
// request is not taken in time, as Blocked when the file there cannot be replaced, or as Failed
// with an errno value. Each test gets its own scratch directory, but the rows of a table share it
// and clear the file themselves. Listing the directory afterwards shows that no helper file stays
// behind.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The iterator gives no fixed order, so comparing the result with a list is sound only while at
// most one name is expected.
std::vector<std::string> names(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    return out;
}

using loader::HandOverResult;

class WriteHandOver : public ::testing::Test {
  protected:
    HandOverResult write(std::string_view text,
                         std::chrono::milliseconds wait = loader::kClaimWait) {
        return loader::WriteHandOver(dir_, text, wait);
    }
    // Declared before dir_ and file_, whose initialisers read it.
    const testsupport::ScratchDir scratch_{"orb-loader-"};
    const std::string dir_ = scratch_.path();
    const std::string file_ = scratch_.file("ORBTopic.dat");
};

TEST_F(WriteHandOver, FileHoldsExactlyTheTextWhereNoRequestWaits) {
    struct Row {
        const char* name;
        bool earlierEmpty; // an empty file at the name, which is no request
        std::string text;
    };
    // The last row mixes a two-byte UTF-8 letter with a single code page byte, which is not valid
    // UTF-8, so any conversion on the way would show. Its literal is split after \xfc because the
    // c that follows would otherwise be read as another hex digit.
    const Row rows[] = {
        {"empty line gives an empty file", false, ""},
        {"an empty file left behind gives way", true, "-jid11 -k1"},
        {"bytes pass unchanged, UTF-8 and code page alike", false,
         "-db/home/j\xc3\xb6rg/b\xfc"
         "cher.hdb -jid7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The row before may have left a request in the file, and the write would wait for that to
        // be taken.
        fs::remove(file_);
        if (r.earlierEmpty) scratch_.write("ORBTopic.dat", "");
        ASSERT_EQ(write(r.text).outcome, HandOverResult::Written);
        EXPECT_EQ(contents(file_), r.text);
        EXPECT_EQ(fs::file_size(file_), r.text.size());
        // Nothing but the hand-over file is left in the directory.
        EXPECT_EQ(names(dir_), std::vector<std::string>{"ORBTopic.dat"});
    }
}

// Whatever stands at the name must be replaced as a directory entry. Opening it for writing would
// change or create a link's target, or block on a FIFO with no reader.
TEST_F(WriteHandOver, PlantedLinkOrFifoIsReplacedNotFollowed) {
    struct Row {
        const char* name;
        bool fifo, targetExists;
    };
    for (const Row& r : {Row{"link to a file of someone's", false, true},
                         Row{"dangling link would create its target", false, false},
                         Row{"a FIFO would hold a reader", true, false}}) {
        SCOPED_TRACE(r.name);
        const testsupport::ScratchDir elsewhere{"orb-loader-target-"};
        const std::string target = elsewhere.file("precious");
        if (r.targetExists) elsewhere.write("precious", "keep me");
        // Removes a link itself, not the file it points to.
        fs::remove(file_);
        if (r.fifo)
            ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
        else
            fs::create_symlink(target, file_);

        ASSERT_EQ(write("-jid3").outcome, HandOverResult::Written);
        // symlink_status looks at the entry itself; a plain status call would follow a link and
        // report its target as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
        EXPECT_EQ(contents(file_), "-jid3");
        // For the dangling link this means the target must still not exist after the write.
        EXPECT_EQ(fs::exists(target), r.targetExists);
        if (r.targetExists) {
            EXPECT_EQ(contents(target), "keep me");
        }
        EXPECT_EQ(names(dir_), std::vector<std::string>{"ORBTopic.dat"});
    }
}

TEST_F(WriteHandOver, OnlyItsOwnerCanReadTheRequest) {
    ASSERT_EQ(write("-db/home/me/private.hdb").outcome, HandOverResult::Written);
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST_F(WriteHandOver, FailureReportsTheReasonAndLeavesNoTrace) {
    // Both hold for every user, root included, unlike a directory without write permission.
    struct Row {
        const char* name;
        std::string dir;
        int error;
    };
    // A directory cannot be replaced by a file, which gives the first row its EISDIR.
    fs::create_directory(dir_ + "ORBTopic.dat");
    const Row rows[] = {
        {"a directory stands at the name", dir_, EISDIR},
        {"the directory does not exist", dir_ + "gone/", ENOENT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const HandOverResult result = loader::WriteHandOver(r.dir, "-jid2");
        EXPECT_EQ(result.outcome, HandOverResult::Failed);
        EXPECT_EQ(result.error, r.error);
        EXPECT_NE(result.Message().find(std::strerror(r.error)), std::string::npos);
        EXPECT_EQ(names(dir_), std::vector<std::string>{"ORBTopic.dat"});
        EXPECT_TRUE(fs::is_directory(dir_ + "ORBTopic.dat"));
    }
}

TEST_F(WriteHandOver, RunningViewerTakesTheTextWhole) {
    const std::string text = "-db/data/tour.hdb -jid11";
    ASSERT_EQ(write(text).outcome, HandOverResult::Written);
    orb::state::ViewerState g;
    // Taking a request also removes the file, which frees the name for the next loader.
    EXPECT_EQ(orb::state::ScanHandOver(g, dir_), text);
    EXPECT_FALSE(fs::exists(file_));
    // Loader and viewer each define these constants, and the exchange works only while both pairs
    // agree.
    EXPECT_EQ(loader::kHandOverFileName, orb::state::kHandOverFileName);
    EXPECT_EQ(loader::kHandOverLimit, orb::state::kHandOverLimit);
}

// The request of an earlier start is never overwritten: this one waits until the viewer has
// taken it, and when nobody does, says so and leaves it as it was.
TEST_F(WriteHandOver, AnUnreadRequestIsWaitedForNeverReplaced) {
    scratch_.write("ORBTopic.dat", "-jid1");
    orb::state::ViewerState g;
    std::optional<std::string> first;
    std::thread viewer([&] {
        // Gives the write below time to find -jid1 still in place, so that it really has to wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        first = orb::state::ScanHandOver(g, dir_);
    });
    // As long as the viewer takes on a busy machine: the write returns once it has.
    const HandOverResult second = write("-jid2", std::chrono::seconds(60));
    // The thread sets first, so it may be read only after the join.
    viewer.join();
    EXPECT_EQ(second.outcome, HandOverResult::Written);
    EXPECT_EQ(first, "-jid1");
    EXPECT_EQ(contents(file_), "-jid2");

    // Nobody scans any more, so -jid2 stays put and the 200 ms run out.
    const HandOverResult third = write("-jid3", std::chrono::milliseconds(200));
    EXPECT_EQ(third.outcome, HandOverResult::Unclaimed);
    EXPECT_NE(third.Message().find(file_), std::string::npos) << third.Message();
    EXPECT_EQ(contents(file_), "-jid2");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"ORBTopic.dat"});
}

// What no viewer will ever take is named at once instead of waited for, and left alone.
TEST_F(WriteHandOver, AFileThatCannotBeReplacedIsNamed) {
    struct Row {
        const char* name;
        std::int64_t size;
        bool foreignInStickyFolder;
        const char* says;
    };
    for (const Row& r : {Row{"larger than any request", loader::kHandOverLimit + 1, false,
                             "larger than any request"},
                         Row{"another user's, in a folder with the sticky bit", 5, true,
                             "belongs to another user"}}) {
        SCOPED_TRACE(r.name);
        fs::remove(file_);
        scratch_.write("ORBTopic.dat", std::string(static_cast<std::size_t>(r.size), 'x'));
        if (r.foreignInStickyFolder) {
            // Root's test run can hand the file to nobody; a user's cannot.
            if (::chown(file_.c_str(), 65534, 65534) != 0)
                GTEST_SKIP() << "needs root to give a file to another user";
            // In a sticky directory, write permission is not enough to rename over or delete
            // another user's file.
            fs::permissions(dir_, fs::perms::all | fs::perms::sticky_bit);
        }
        const auto before = std::chrono::steady_clock::now();
        const HandOverResult result = write("-jid4");
        // Finishing sooner than the claim wait shows that the file was judged at once and not
        // waited on.
        EXPECT_LT(std::chrono::steady_clock::now() - before, loader::kClaimWait);
        EXPECT_EQ(result.outcome, HandOverResult::Blocked);
        EXPECT_NE(result.Message().find(file_), std::string::npos) << result.Message();
        EXPECT_NE(result.Message().find(r.says), std::string::npos) << result.Message();
        EXPECT_EQ(fs::file_size(file_), static_cast<std::uintmax_t>(r.size));
        EXPECT_EQ(names(dir_), std::vector<std::string>{"ORBTopic.dat"});
        // Takes the open, sticky mode off the folder again before the next row or the clean-up.
        fs::permissions(dir_, fs::perms::owner_all);
    }
}

// Loaders started together, as a burst of second starts makes them, while the viewer takes
// what arrives: every request is taken once, none is lost to another one's write.
TEST_F(WriteHandOver, LoadersStartedTogetherAreAllTaken) {
    constexpr int kLoaders = 24;
    std::atomic<int> written{0};
    std::vector<std::thread> loaders;
    for (int i = 0; i < kLoaders; ++i)
        loaders.emplace_back([&, i] {
            // Each loader writes a different text, -jid1 to -jid24, so a set can tell a request
            // taken twice from two separate ones.
            if (write("-jid" + std::to_string(i + 1)).outcome == HandOverResult::Written) ++written;
        });
    std::set<std::string> taken;
    orb::state::ViewerState g;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The main thread plays the viewer. The deadline turns a lost request into a failed count
    // below instead of an endless loop.
    while (taken.size() < kLoaders && std::chrono::steady_clock::now() < deadline)
        if (auto text = orb::state::ScanHandOver(g, dir_)) {
            // The insert reports false for a text already in the set, that is, for a request taken
            // twice.
            EXPECT_TRUE(taken.insert(*text).second);
        }
    for (std::thread& t : loaders)
        t.join();
    // Read after the joins, when every loader has finished counting.
    EXPECT_EQ(written, kLoaders);
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(kLoaders));
    EXPECT_TRUE(fs::is_empty(dir_));
}

} // namespace
