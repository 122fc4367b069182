// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/interpreter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/permission_checks.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks wildcard matching, directory listing and the running of batch files, mostly on real files
// in scratch directories. SmallTree's tests call ListMatching through list(), which turns the
// written stream into a string to compare. Batch puts a batch file in app and a tree to search in
// root, runs the one on the other with RunBatchFile, then looks at both folders through readFile
// and namesIn. Tests that lock a folder first make permission bits count with PermissionChecks,
// and the mode is restored before the tree is removed.
TEST(PatternMatches, WildcardsWithoutRegardToCase) {
    // The pattern must cover the whole name: "*.exe" refuses "acrord32.exe.txt". A star may stand
    // for nothing, as for ".exe", while "?" takes exactly one character, so "ab.exe" fails
    // "?.exe". In "aXbYbc" the second star has to take "Yb", past a further "b", for the closing
    // "c" to fit.
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"AcroRd32.EXE", "*.exe", true}, {"acrord32.exe.txt", "*.exe", false},
        {".exe", "*.exe", true},         {"QuikView.exe", "quik*", true},
        {"myquik.exe", "quik*", false},  {"ab.exe", "?.exe", false},
        {"a.exe", "?.exe", true},        {"aXbYbc", "a*b*c", true},
        {"aXbYbd", "a*b*c", false},      {"", "*", true},
        {"winzip32.exe", "Winz*", true}, {"x", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(setup::PatternMatches(c.name, c.pattern), c.matches);
    }
}

// Gives at most the first 64 KiB. A file that can't be opened reads as an empty string, so a
// missing file and an empty one look alike here.
std::string readFile(const std::string& path) {
    std::string s(1 << 16, '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    s.resize(f ? std::fread(s.data(), 1, s.size(), f) : 0);
    if (f) std::fclose(f);
    return s;
}

std::string list(const std::string& dir, const char* pattern, bool subdirectories) {
    std::FILE* f = std::tmpfile();
    setup::ListMatching(dir, pattern, subdirectories, f);
    // The stream's position after the listing is its length in bytes, so it has to be taken before
    // the rewind.
    std::string out(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    out.resize(std::fread(out.data(), 1, out.size(), f));
    std::fclose(f);
    return out;
}

// A small disk: names in mixed case, a link back up the tree, links to a file and to a
// directory, a directory nobody may read.
class SmallTree : public testing::Test {
  protected:
    // The locked folder is filled first and closed last, since with mode 0 an ordinary user could
    // no longer create hidden.exe in it.
    void SetUp() override {
        for (const char* f : {"Zeta.EXE", "alpha.exe", "notes.txt", "Beta.Exe", "b/inner.exe",
                              "A/deep/x.exe", "A/readme", "locked/hidden.exe"})
            tree.write(f, "x");
        fs::create_directory_symlink("..", at("A/loop"));     // back to the root
        fs::create_symlink("../alpha.exe", at("A/tool.exe")); // a file under another name
        fs::create_directory_symlink("A", at("dirlink.exe")); // a directory, named like a program
        ::chmod(at("locked").c_str(), 0);
    }
    // Runs before the tree member is destroyed. With mode 0 still set, an ordinary user's
    // remove_all couldn't empty the folder and the scratch directory would stay behind.
    void TearDown() override { ::chmod(at("locked").c_str(), 0755); }
    std::string at(const std::string& rel) const { return tree.file(rel); }
    // Drops the trailing slash that path() carries, so that expected paths can be built as root()
    // + "/name".
    std::string root() const { return tree.path().substr(0, tree.path().size() - 1); }

    testsupport::ScratchDir tree{"orb-kelcmd-"};
};

TEST_F(SmallTree, BareListingBelowGivesFullPathsFilesFirstInNameOrder) {
    const std::string r = root();
    {
        testsupport::PermissionChecks checks;
        // AT_EACCESS asks with the effective credentials, the ones PermissionChecks reduces. If
        // the folder is still readable the test stops here, as the listing below would then prove
        // nothing.
        ASSERT_NE(::faccessat(AT_FDCWD, at("locked").c_str(), R_OK, AT_EACCESS), 0)
            << "permission bits not in force";
        // Order ignores case: by byte value Beta and Zeta would come before alpha. A folder's own
        // files precede its subfolders, hence A/tool.exe before A/deep/x.exe. The link to a file
        // is listed under its own name, dirlink.exe is left out as a directory, and A/loop adds no
        // second round of the tree.
        EXPECT_EQ(list(r, "*.EXE", true), r + "/alpha.exe\r\n" + r + "/Beta.Exe\r\n" + r +
                                              "/Zeta.EXE\r\n" + r + "/A/tool.exe\r\n" + r +
                                              "/A/deep/x.exe\r\n" + r + "/b/inner.exe\r\n");
    }
    // It was the permission that kept the locked directory out.
    ::chmod(at("locked").c_str(), 0755);
    // Only the presence of the path is checked, since the full order was settled above.
    EXPECT_NE(list(r, "*.EXE", true).find(r + "/locked/hidden.exe\r\n"), std::string::npos);
}

TEST_F(SmallTree, BareListingOfOneDirectoryGivesNamesOnly) {
    EXPECT_EQ(list(root(), "*.exe", false), "alpha.exe\r\nBeta.Exe\r\nZeta.EXE\r\n");
    // Even "*" leaves out the folder deep and the directory link loop, so a bare listing holds
    // files alone.
    EXPECT_EQ(list(at("A"), "*", false), "readme\r\ntool.exe\r\n");
}

TEST(VirtualFileSystems, AreNotListed) {
    for (const char* dir : {"/proc", "/sys", "/dev"}) {
        SCOPED_TRACE(dir);
        // A system may lack one of these, for instance in a container; that is no failure.
        if (!fs::is_directory(dir)) continue;
        // With "*" and subdirectories the name filter rejects nothing, so an empty result has to
        // come from the refusal to list the file system.
        EXPECT_EQ(list(dir, "*", true), "");
    }
}

// The batch file as UMASetup writes it, run with "\" at a tree of the test's.
class Batch : public testing::Test {
  protected:
    // app stands outside root, which lets a test tell output written beside the batch file from
    // output written into the scanned tree. bin/tool has no .exe ending and so must stay out of
    // the listings.
    void SetUp() override {
        tree.write("root/Program Files/AR32/AcroRd32.exe", "x");
        tree.write("root/bin/tool", "x");
        batch = tree.write("app/kelvreg.bat", "cd \\\r\ndir /b/s *.exe >kelvreg.txt\r\nexit");
    }
    std::string root() const { return tree.file("root"); }

    testsupport::ScratchDir tree{"orb-kelcmd-"};
    std::string batch;
};

// Directory order is unspecified, so the names are sorted. The sort is by byte value, which puts
// "Program Files" before "bin". Folders count as entries but are not entered.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Batch, ListsTheTreeBesideTheBatchFileAndLeavesTheRootAlone) {
    ASSERT_TRUE(setup::RunBatchFile(batch, root()));
    EXPECT_EQ(readFile(tree.file("app/kelvreg.txt")),
              root() + "/Program Files/AR32/AcroRd32.exe\r\n");
    EXPECT_EQ(namesIn(root()), (std::vector<std::string>{"Program Files", "bin"}));
    EXPECT_EQ(namesIn(tree.file("app")), (std::vector<std::string>{"kelvreg.bat", "kelvreg.txt"}));
}

// After "cd \sub" the first dir sees a.exe alone. Three steps up from there are two more than the
// tree has, so the directory stops at the root and all.txt covers the whole tree.
TEST_F(Batch, PathsStartAtTheRootAndNeverLeaveItAndOutputStaysBesideTheBatchFile) {
    tree.write("root/sub/a.exe", "x");
    batch = tree.write("app/paths.bat", "cd \\sub\r\n"
                                        "dir /b *.exe >here.txt\r\n"
                                        "cd ..\\..\\..\r\n"
                                        "dir /b/s *.exe >all.txt\r\n"
                                        "dir /b/s *.exe >\\sub\\elsewhere.txt\r\n"
                                        "dir /b/s *.exe >../elsewhere.txt\r\n"
                                        "cd nowhere\r\n"
                                        "exit\r\n"
                                        "dir /b * >after.txt");
    ASSERT_TRUE(setup::RunBatchFile(batch, root()));
    EXPECT_EQ(readFile(tree.file("app/here.txt")), "a.exe\r\n");
    EXPECT_EQ(readFile(tree.file("app/all.txt")),
              root() + "/Program Files/AR32/AcroRd32.exe\r\n" + root() + "/sub/a.exe\r\n");
    // A redirection with a path writes nothing anywhere; nothing runs after exit.
    EXPECT_EQ(namesIn(tree.file("app")),
              (std::vector<std::string>{"all.txt", "here.txt", "kelvreg.bat", "paths.bat"}));
    // The redirection to ../elsewhere.txt would have shown up at this level, next to app.
    EXPECT_EQ(namesIn(tree.path()), (std::vector<std::string>{"app", "root"}));
    // The redirection to \sub\elsewhere.txt would have landed here.
    EXPECT_EQ(namesIn(root() + "/sub"), (std::vector<std::string>{"a.exe"}));
}

// What others may have left at the listing's name is replaced, never followed or opened: a
// link does not lead the listing to its target, a FIFO does not hold the interpreter up. The
// name in the scan root, where listings used to go, is not touched at all.
TEST_F(Batch, ALinkOrAFifoAtTheNameIsReplacedAndTheRootsNameIsLeftAlone) {
    const std::string victim = tree.write("victim", "keep me");
    const std::string name = tree.file("app/kelvreg.txt"), old = root() + "/kelvreg.txt";
    // fs::remove takes away the name itself, not a link's target, and accepts a missing name, so
    // the first pass needs no special case. The ASSERT leaves just the lambda, not the test.
    auto plant = [&](const std::string& at, bool link) {
        fs::remove(at);
        if (link)
            fs::create_symlink(victim, at);
        else
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
    };
    for (const bool linkBeside : {true, false}) {
        SCOPED_TRACE(linkBeside ? "link beside, FIFO in the root"
                                : "FIFO beside, link in the root");
        plant(name, linkBeside);
        // The root gets the opposite kind, so two passes cover both kinds in both places.
        plant(old, !linkBeside);
        ASSERT_TRUE(setup::RunBatchFile(batch, root()));
        // symlink_status looks at the name itself. Plain status would follow a surviving link to
        // the victim and report a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
        EXPECT_EQ(readFile(name), root() + "/Program Files/AR32/AcroRd32.exe\r\n");
        EXPECT_EQ(readFile(victim), "keep me");
        // What stands in the root under the name listings used to have is not touched.
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(old)), !linkBeside);
        EXPECT_EQ(fs::is_fifo(fs::symlink_status(old)), linkBeside);
    }
}

// A listing holds one path to a line. Written out, "y\n/winzip32.exe" would break into two lines,
// the second reading "/winzip32.exe" like a path of its own. The line end may sit in a folder's
// name as well as in the file's.
TEST_F(Batch, NamesWithALineEndAreNotListed) {
    tree.write("root/y\n/winzip32.exe", "x");
    tree.write("root/a\nb.exe", "x");
    ASSERT_TRUE(setup::RunBatchFile(batch, root()));
    EXPECT_EQ(readFile(tree.file("app/kelvreg.txt")),
              root() + "/Program Files/AR32/AcroRd32.exe\r\n");
}

TEST_F(Batch, UnwritableOutputFolderEndsWithoutAListing) {
    ::chmod(tree.file("app").c_str(), 0555);
    {
        testsupport::PermissionChecks checks;
        ASSERT_NE(::faccessat(AT_FDCWD, tree.file("app").c_str(), W_OK, AT_EACCESS), 0)
            << "permission bits not in force";
        // A redirection that can't be opened doesn't make the run fail; the result is still true.
        EXPECT_TRUE(setup::RunBatchFile(batch, root()));
    }
    ::chmod(tree.file("app").c_str(), 0755);
    // Neither a listing nor a partly written file may remain.
    EXPECT_EQ(namesIn(tree.file("app")), (std::vector<std::string>{"kelvreg.bat"}));
    // Nor may the output fall back to the scanned root.
    EXPECT_EQ(namesIn(root()), (std::vector<std::string>{"Program Files", "bin"}));
}

TEST_F(Batch, IsRunningWhileAnInterpreterHoldsIt) {
    EXPECT_FALSE(setup::BatchRunning(batch));
    // A batch file that doesn't exist counts as not running.
    EXPECT_FALSE(setup::BatchRunning(tree.file("app/none.bat")));
    // An interpreter holds the file it runs with a shared lock, as this does.
    const int fd = ::open(batch.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A flock belongs to the open file description, not the process, so this descriptor can play
    // another interpreter from within the same program.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    EXPECT_TRUE(setup::BatchRunning(batch));
    ::close(fd);
    // Closing the one descriptor released the lock, with no explicit unlock.
    EXPECT_FALSE(setup::BatchRunning(batch));
}

TEST(RootDirectory, FromTheEnvironmentAbsoluteWithSlash) {
    const char* saved = std::getenv(setup::kRootVariable);
    // Copied because the pointer from getenv may no longer hold once the variable is changed.
    const std::string keep = saved ? saved : "";
    ::unsetenv(setup::kRootVariable);
    EXPECT_EQ(setup::RootDirectory(), "/");
    ::setenv(setup::kRootVariable, "/srv/tree", 1);
    EXPECT_EQ(setup::RootDirectory(), "/srv/tree/");
    ::setenv(setup::kRootVariable, "tree", 1);
    // A relative value is resolved against the current directory.
    EXPECT_EQ(setup::RootDirectory(), fs::current_path().string() + "/tree/");
    // Tests the pointer, not the text, so a variable that was set but empty is restored as empty
    // and not removed.
    if (saved)
        ::setenv(setup::kRootVariable, keep.c_str(), 1);
    else
        ::unsetenv(setup::kRootVariable);
}

} // namespace
