// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/tempfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "tests/support/scratch_dir.h"

namespace orb::page {
namespace {

namespace fs = std::filesystem;

// Writes files into a scratch directory and looks at what stands there afterwards: the bytes, the
// kind of file, its permissions and any stray names. WriteReplacing has to put a new file in place
// of whatever held the name, and to report failure without leaving a partly written one. The
// fixture gives the tests their directory and a listing of unexpected entries, while the naming
// rule is checked without touching the disk.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempFile : public ::testing::Test {
  protected:
    // Everything in the directory but the given names: scratch files must not stay.
    std::vector<std::string> Others(std::initializer_list<std::string> known) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const auto name = e.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
        }
        return out;
    }
    const testsupport::ScratchDir scratch{"orb_tempfile_test_"};
    // Must stay declared after scratch, since members are initialised in order of declaration and
    // this one reads its path.
    const fs::path dir = scratch.path();
};

TEST(TempFileName, seconds_of_the_time_and_the_extension) {
    // The seconds alone tell names apart, so 09:05:07 and 10:30:07 give the same one; that is why
    // an older file may already be there.
    EXPECT_EQ(TempFileName("/t/", "09:05:07", ".tmp"), "/t/orb07.tmp");
    EXPECT_EQ(TempFileName("/t/", "23:59:59", ""), "/t/orb59");
}

TEST_F(TempFile, symlink_at_the_name_is_replaced_not_followed) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "keep";
    const fs::path name = dir / "orb42.tmp";
    fs::create_symlink(victim, name);

    // The length is given because the bytes hold a NUL; without it the string would end after
    // "pic".
    ASSERT_TRUE(WriteReplacing(name.string(), std::string("pic\0ture", 8)));
    EXPECT_EQ(Slurp(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(name));
    EXPECT_EQ(Slurp(name), std::string("pic\0ture", 8));
    struct stat sb {};
    // lstat looks at the name itself, where stat would follow a link and report on its target.
    ASSERT_EQ(::lstat(name.c_str(), &sb), 0);
    EXPECT_TRUE(S_ISREG(sb.st_mode));
    EXPECT_EQ(sb.st_mode & 07777, 0600u);
    EXPECT_EQ(Others({"victim", "orb42.tmp"}), std::vector<std::string>{});
}

TEST_F(TempFile, older_file_is_replaced_whole) {
    const fs::path name = dir / "orb01.tmp";
    std::ofstream(name) << "a much longer earlier picture";
    // Wide permissions on the old file show whether the new one takes them over; it must come out
    // as owner read and write.
    fs::permissions(name, fs::perms::all);
    ASSERT_TRUE(WriteReplacing(name.string(), "new"));
    EXPECT_EQ(Slurp(name), "new");
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TempFile, failures_leave_nothing_behind) {
    EXPECT_FALSE(WriteReplacing((dir / "missing" / "orb01.tmp").string(), "x"));
    fs::create_directory(dir / "orb02.tmp"); // a directory holds the name
    // A directory cannot be replaced by a file, so this fails at the name itself, whereas the case
    // above fails for want of a parent folder.
    EXPECT_FALSE(WriteReplacing((dir / "orb02.tmp").string(), "x"));
    EXPECT_EQ(Others({"orb02.tmp"}), std::vector<std::string>{});
}

} // namespace
} // namespace orb::page
