// SPDX-License-Identifier: GPL-3.0-or-later
#include "loader/handover.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "viewer/state/handover.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    return out;
}

class WriteHandOver : public ::testing::Test {
  protected:
    const testsupport::ScratchDir scratch_{"orb-loader-"};
    const std::string dir_ = scratch_.path();
    const std::string file_ = scratch_.file("ORBTopic.dat");
};

TEST_F(WriteHandOver, FileHoldsExactlyTheTextOverWhateverWasThere) {
    struct Row {
        const char* name;
        std::string earlier; // empty: no earlier file
        std::string text;
    };
    const Row rows[] = {
        {"empty line gives an empty file", "", ""},
        {"shorter text leaves no tail of the older file", std::string(30, 'x'), "-jid11 -k1"},
        {"bytes pass unchanged, UTF-8 and code page alike", "",
         "-db/home/j\xc3\xb6rg/b\xfc"
         "cher.hdb -jid7"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove(file_);
        if (!r.earlier.empty()) scratch_.write("ORBTopic.dat", r.earlier);
        ASSERT_EQ(loader::WriteHandOver(dir_, r.text), 0);
        EXPECT_EQ(contents(file_), r.text);
        EXPECT_EQ(fs::file_size(file_), r.text.size());
        // Nothing but the hand-over file is left in the directory.
        EXPECT_EQ(names(dir_), std::vector<std::string>{"ORBTopic.dat"});
    }
}

TEST_F(WriteHandOver, ReaderOfTheEarlierFileIsNotCutShort) {
    // A poll that opened the earlier file before the write still reads all of it: the new
    // text arrives as another file, the earlier one is never truncated under the reader.
    const std::string earlier(30, 'e');
    scratch_.write("ORBTopic.dat", earlier);
    int reader = ::open(file_.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(loader::WriteHandOver(dir_, "-jid5"), 0);
    std::string seen(64, '\0');
    ssize_t n = ::read(reader, seen.data(), seen.size());
    ::close(reader);
    ASSERT_GE(n, 0);
    seen.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(seen, earlier);
    EXPECT_EQ(contents(file_), "-jid5");
}

TEST_F(WriteHandOver, PlantedLinkIsReplacedNotFollowed) {
    struct Row {
        const char* name;
        bool targetExists;
    };
    for (const Row& r : {Row{"link to a file of someone's", true},
                         Row{"dangling link would create its target", false}}) {
        SCOPED_TRACE(r.name);
        const testsupport::ScratchDir elsewhere{"orb-loader-target-"};
        const std::string target = elsewhere.file("precious");
        if (r.targetExists) elsewhere.write("precious", "keep me");
        fs::remove(file_);
        fs::create_symlink(target, file_);

        ASSERT_EQ(loader::WriteHandOver(dir_, "-jid3"), 0);
        EXPECT_FALSE(fs::is_symlink(file_));
        EXPECT_EQ(contents(file_), "-jid3");
        if (r.targetExists) {
            EXPECT_EQ(contents(target), "keep me");
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
    }
}

TEST_F(WriteHandOver, OnlyItsOwnerCanReadTheRequest) {
    ASSERT_EQ(loader::WriteHandOver(dir_, "-db/home/me/private.hdb"), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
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
    fs::create_directory(dir_ + "ORBTopic.dat");
    const Row rows[] = {
        {"a directory stands at the name", dir_, EISDIR},
        {"the directory does not exist", dir_ + "gone/", ENOENT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(loader::WriteHandOver(r.dir, "-jid2"), r.error);
        EXPECT_EQ(names(dir_), std::vector<std::string>{"ORBTopic.dat"});
        EXPECT_TRUE(fs::is_directory(dir_ + "ORBTopic.dat"));
    }
}

TEST_F(WriteHandOver, RunningViewerTakesTheTextWhole) {
    const std::string text = "-db/data/tour.hdb -jid11";
    ASSERT_EQ(loader::WriteHandOver(dir_, text), 0);
    orb::state::ViewerState g;
    EXPECT_EQ(orb::state::ScanHandOver(g, dir_), text);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(loader::kHandOverFileName, orb::state::kHandOverFileName);
}

} // namespace
