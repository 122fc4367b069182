// SPDX-License-Identifier: GPL-3.0-or-later
// What ORB remembers between starts: bookmarks and places written whole and read back by a
// new store, as at the next start; a damaged file set aside and reported.
#include "viewer/reading/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/files/files.h"
#include "tests/support/scratch_dir.h"

namespace orb::reading {
namespace {

namespace fs = std::filesystem;

// Runs a store against a folder inside a scratch directory, then opens a second store on the same
// folder to see what was really written. Adding a bookmark reports at once whether it could be
// written, while places are gathered in memory until SavePlaces. Load returns one report for a
// damaged file and none for a missing one. The fixture can also plant a file of chosen bytes
// before a store loads it, for the damaged cases.
class ReadingStore : public testing::Test {
  protected:
    // Naming the folder does not make it: a store does so when it first writes, and the test
    // without a folder relies on its absence.
    std::string folder() const { return dir.file("data/orb"); }
    std::string file(const char* name) const { return folder() + "/" + name; }
    void write(const char* name, const std::string& bytes) {
        fs::create_directories(folder());
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    testsupport::ScratchDir dir{"orb_reading_"};
};

TEST_F(ReadingStore, BookmarksSurviveARestart) {
    {
        // The inner scope ends this store before the files are examined, as closing the program
        // would.
        Store s(folder());
        EXPECT_TRUE(s.Load().empty()); // nothing there yet: nothing to report
        EXPECT_TRUE(s.AddBookmark({"/db/a.hdb", 2, "Caf\xe9 prices", 12}));
        EXPECT_TRUE(s.AddBookmark({"/db/b.hdb", 7, "Elsewhere", 0}));
        EXPECT_TRUE(s.AddBookmark({"/db/a.hdb", 3, "Second", 0}));
        // Bookmarks are addressed by their present index, so renaming 2 must come before removing
        // 1, which moves "Second" down to 1. Index 5 is past the end and is refused.
        EXPECT_TRUE(s.RenameBookmark(2, "Renamed"));
        EXPECT_TRUE(s.RemoveBookmark(1));
        EXPECT_FALSE(s.RemoveBookmark(5));
    }
    // Only the reader may read what ORB keeps of their reading.
    struct stat st {};
    ASSERT_EQ(::stat(folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The title is UTF-8 in the file, code page 1252 in memory.
    EXPECT_NE(files::ReadFile(file(Store::kBookmarksFile))->find("Caf\xc3\xa9"), std::string::npos);

    Store again(folder());
    EXPECT_TRUE(again.Load().empty());
    EXPECT_EQ(again.Bookmarks(), (std::vector<Bookmark>{{"/db/a.hdb", 2, "Caf\xe9 prices", 12},
                                                        {"/db/a.hdb", 3, "Renamed", 0}}));
    // The result holds indices into Bookmarks(), the numbers that renaming and removing take, not
    // the bookmarks themselves.
    EXPECT_EQ(again.BookmarksOf("/db/a.hdb"), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(again.BookmarksOf("/db/b.hdb").empty());
}

TEST_F(ReadingStore, PlacesSurviveARestartTheOneOpenedLastFirst) {
    {
        Store s(folder());
        s.Load();
        for (int i = 1; i <= 12; ++i)
            s.Opened("/db/" + std::to_string(i) + ".hdb");
        // The order is now 3, 12, 11 and so on down to 4, then 2 and 1.
        s.Opened("/db/3.hdb"); // again: to the front, once
        s.SetLastTopic("/db/3.hdb", 42, "The answer", 17);
        s.SetZoom("/db/3.hdb", 150);
        s.SetWindow({1000, 800, 9000, 7000, 3100, false});
        // The places reach the disk here; without this call the next store would find none of
        // them.
        EXPECT_TRUE(s.SavePlaces());
    }
    Store again(folder());
    EXPECT_TRUE(again.Load().empty());
    ASSERT_EQ(again.Databases().size(), 12u);
    const std::vector<DatabasePlace> recent = again.Recent();
    // The full list keeps all twelve, while Recent() cuts it short: the tenth entry is 4, so 2 and
    // 1 fall off.
    ASSERT_EQ(recent.size(), kRecentDatabases);
    EXPECT_EQ(recent[0], (DatabasePlace{"/db/3.hdb", 42, "The answer", 17, 150}));
    EXPECT_EQ(recent[1].Path, "/db/12.hdb");
    EXPECT_EQ(recent[9].Path, "/db/4.hdb");
    EXPECT_EQ(again.Window(), (WindowPlace{1000, 800, 9000, 7000, 3100, false}));
    again.Forget("/db/12.hdb");
    EXPECT_EQ(again.Place("/db/12.hdb"), nullptr);
    EXPECT_EQ(again.Place("/db/3.hdb")->Zoom, 150);
}

TEST_F(ReadingStore, ADamagedFileIsSetAsideAndReported) {
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
    } rows[] = {
        {"not JSON at all", Store::kBookmarksFile, "{\"format\": 1, \"bookm"},
        {"another shape", Store::kBookmarksFile, "[1, 2, 3]"},
        {"a field of the wrong kind", Store::kBookmarksFile,
         R"({"format":1,"bookmarks":[{"database":"/a","jid":"two","title":"t","scroll":0}]})"},
        {"a format this store does not know", Store::kPlacesFile, R"({"format":2,"databases":[]})"},
        {"a number out of range", Store::kPlacesFile,
         R"({"format":1,"databases":[{"path":"/a","jid":1,"title":"t","scroll":99999999999,"zoom":100}]})"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears the file set aside by the row before; otherwise this row's would get a numbered
        // name and the path expected below would be wrong.
        fs::remove_all(folder());
        write(r.file, r.bytes);
        Store s(folder());
        const std::vector<std::string> reports = s.Load();
        // Just one report: the other of the two files is missing, and that is no damage.
        ASSERT_EQ(reports.size(), 1u);
        const std::string aside = file(r.file) + ".damaged";
        EXPECT_NE(reports[0].find(aside), std::string::npos) << reports[0];
        EXPECT_FALSE(fs::exists(file(r.file)));
        EXPECT_EQ(files::ReadFile(aside), r.bytes); // kept as it was, for the reader to look at
        EXPECT_TRUE(s.Bookmarks().empty());
        EXPECT_TRUE(s.Databases().empty());
        // The store goes on: what it writes now reads back.
        EXPECT_TRUE(s.AddBookmark({"/a", 1, "t", 0}));
        EXPECT_TRUE(s.SavePlaces());
        // A fresh store finds nothing to report, so the files written after the damage are well
        // formed.
        EXPECT_TRUE(Store(folder()).Load().empty());
    }
    // A second damaged file does not overwrite the first one set aside.
    fs::remove_all(folder());
    write(Store::kPlacesFile, "x");
    Store(folder()).Load();
    write(Store::kPlacesFile, "y");
    // The name ending in ".damaged" is taken by the "x" of the first round, so "y" goes to the
    // next free one, ".damaged.2".
    Store(folder()).Load();
    EXPECT_EQ(files::ReadFile(file(Store::kPlacesFile) + ".damaged"), "x");
    EXPECT_EQ(files::ReadFile(file(Store::kPlacesFile) + ".damaged.2"), "y");
}

TEST_F(ReadingStore, WithoutAFolderNothingIsWritten) {
    // A store made without a folder works in memory, and its writes count as successful although
    // no file is made.
    Store s;
    EXPECT_TRUE(s.Load().empty());
    EXPECT_TRUE(s.AddBookmark({"/a", 1, "t", 0}));
    EXPECT_TRUE(s.SavePlaces());
    EXPECT_EQ(s.Bookmarks().size(), 1u);
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(ReadingStore, AFolderThatCannotBeMadeIsAFailedWrite) {
    write("blocker", "a file where the folder would go");
    // The path runs through a regular file, so the folder cannot be created, whatever rights the
    // user running the test has.
    Store s(file("blocker") + "/orb");
    EXPECT_FALSE(s.AddBookmark({"/a", 1, "t", 0}));
    EXPECT_FALSE(s.SavePlaces());
}

TEST(CanonicalPath, ResolvesLinksAndDots) {
    testsupport::ScratchDir dir{"orb_canonical_"};
    const std::string real = dir.file("real.hdb");
    std::ofstream(real) << "x";
    fs::create_symlink(real, dir.file("link.hdb"));
    // The expected path is resolved too, since the scratch directory may itself lie behind a link.
    const std::string canonical = fs::canonical(real).string();
    EXPECT_EQ(CanonicalPath(dir.file("link.hdb")), canonical);
    EXPECT_EQ(CanonicalPath(dir.path() + "./real.hdb"), canonical);
    // A path that cannot be resolved comes back unchanged instead of raising an error.
    EXPECT_EQ(CanonicalPath(dir.file("gone.hdb")), dir.file("gone.hdb"));
}

} // namespace
} // namespace orb::reading
