#include "viewer/state/invocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class ResolvePathCase : public ::testing::Test {
  protected:
    void touch(const std::string& rel) {
        fs::path p = dir_.file(rel);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    std::string at(const std::string& rel) const { return dir_.file(rel); }

    testsupport::ScratchDir dir_{"orb-resolve-"};
};

TEST_F(ResolvePathCase, FindsTheFileWhoseNameDiffersOnlyInCase) {
    touch("Data/Tour.HDB");
    EXPECT_EQ(orb::state::ResolvePathCase(at("data/tour.hdb")), at("Data/Tour.HDB"));
}

TEST_F(ResolvePathCase, ExistingPathIsKeptAsItStands) {
    touch("a.hdb");
    touch("A.hdb");
    EXPECT_EQ(orb::state::ResolvePathCase(at("a.hdb")), at("a.hdb"));
}

TEST_F(ResolvePathCase, ExactComponentBeatsCaseVariant) {
    touch("data/Tour.hdb");
    touch("DATA/Tour.hdb");
    EXPECT_EQ(orb::state::ResolvePathCase(at("data/tour.hdb")), at("data/Tour.hdb"));
}

TEST_F(ResolvePathCase, SeveralVariantsTakeTheFirstInByteOrder) {
    touch("b.HDB");
    touch("B.hdb");
    EXPECT_EQ(orb::state::ResolvePathCase(at("b.hdb")), at("B.hdb"));
}

TEST_F(ResolvePathCase, DirectoryWithoutTheRestGivesWayToTheNextMatch) {
    touch("docs/other.hdb");
    touch("DOCS/A.hdb");
    EXPECT_EQ(orb::state::ResolvePathCase(at("docs/a.hdb")), at("DOCS/A.hdb"));
}

TEST_F(ResolvePathCase, FileIsNoDirectoryOnTheWay) {
    touch("Sub"); // a file named like the directory
    touch("SUB/x.hdb");
    EXPECT_EQ(orb::state::ResolvePathCase(at("sub/x.hdb")), at("SUB/x.hdb"));
}

TEST_F(ResolvePathCase, MultiByteNamesMatchByteForByte) {
    // What the invocation lower-casing makes of "/CAFÉ/Ä.HDB": only the ASCII letters fold.
    touch("CAF\xc3\x89/\xc3\x84.HDB");
    EXPECT_EQ(orb::state::ResolvePathCase(at("caf\xc3\x89/\xc3\x84.hdb")),
              at("CAF\xc3\x89/\xc3\x84.HDB"));
}

TEST_F(ResolvePathCase, NoMatchLeavesThePathUnchanged) {
    touch("Data/Tour.HDB");
    EXPECT_EQ(orb::state::ResolvePathCase(at("data/missing.hdb")), at("data/missing.hdb"));
    EXPECT_EQ(orb::state::ResolvePathCase(at("data/tour.hdb/deeper")), at("data/tour.hdb/deeper"));
}

TEST_F(ResolvePathCase, RelativePathResolvesAgainstWorkingDirectory) {
    touch("Sub/Tour.hdb");
    const fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    std::string got = orb::state::ResolvePathCase("sub/tour.hdb");
    std::string dotted = orb::state::ResolvePathCase("./sub/../sub/tour.hdb");
    fs::current_path(before);
    EXPECT_EQ(got, "Sub/Tour.hdb");
    EXPECT_EQ(dotted, "./Sub/../Sub/Tour.hdb");
}

} // namespace
