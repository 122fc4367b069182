// SPDX-License-Identifier: GPL-3.0-or-later
// hdbtool find: ranked lines with marked snippets, the index kept under XDG_CACHE_HOME.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "platform/rtf/rtf.h"
#include "scratch.h"
#include "tools/hdbpack/builder.h"

namespace {

namespace kind = orb::hdb::kind;

// Each test gets its own scratch directory, database and cache. The database's names and texts are
// in code page 1252, while the tool prints UTF-8.
class HdbToolFind : public ::testing::Test {
  protected:
    // The tool runs as a child process and inherits this variable, so its index lands in the
    // scratch directory and not in the user's own cache.
    void SetUp() override {
        ::setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
        hdbpack::Database db;
        db.classes = {"Caf\xE9s", "Tools"};
        db.objects = {
            hdbpack::makeObject(kind::Topic, "Tools", "Hammer", 7,
                                rtf::write("A hammer drives nails.\r\nIt\tprints nothing & "
                                           "<b>never<b> breaks.",
                                           "Arial", 10)),
            hdbpack::makeObject(kind::Topic, "Caf\xE9s", "Nails and cr\xE8me", 8,
                                rtf::write("Espresso with cr\xE8me.", "Arial", 10)),
            hdbpack::makeObject(kind::Note, "Tools", "Saw", 9, "A saw cuts wood, not nails."),
        };
        ASSERT_TRUE(hdbpack::build(db).write(path));
    }
    void TearDown() override { ::unsetenv("XDG_CACHE_HOME"); }
    testutil::Result tool(std::initializer_list<std::string> args) {
        return testutil::run(dir, HDBTOOL_EXE, args);
    }
    // Has to stay above `path`: members are initialised in the order they are declared, and `path`
    // is made from `dir`.
    testutil::ScratchDir dir;
    std::string path = dir.file("t.hdb");
};

TEST_F(HdbToolFind, prints_ranked_hits_with_marked_snippets) {
    // The marks put around a hit, « and », as UTF-8 bytes.
    const std::string open = "\xC2\xAB", close = "\xC2\xBB";
    // Rank, JID, class, title and snippet, separated by tabs. This object matches "nail" by its
    // title alone, so its snippet carries no marks.
    const std::string cafe =
        "1\t8\tCaf\xC3\xA9s\tNails and cr\xC3\xA8me\tEspresso with cr\xC3\xA8me.\n";
    // The query "nail" also finds "nails". The third row excludes titles containing "nails", which
    // removes the one object that mentions crème, and a search without hits still ends with status
    // 0.
    struct Row {
        std::initializer_list<std::string> args;
        std::string out;
    } rows[] = {
        // The title hit first, then the shorter text before the longer; texts and names in
        // UTF-8; the snippet one line, unescaped, tags stripped.
        {{"find", path, "nail"},
         cafe + "2\t9\tTools\tSaw\tA saw cuts wood, not " + open + "nails" + close + ".\n" +
             "3\t7\tTools\tHammer\tA hammer drives " + open + "nails" + close +
             ". It prints nothing & never breaks.\n"},
        {{"find", path, "nail", "--limit", "1"}, cafe},
        {{"find", path, "cr\xC3\xA8me -title:nails"}, ""},
        {{"find", path, "\"drives nails\""},
         "1\t7\tTools\tHammer\tA hammer " + open + "drives nails" + close +
             ". It prints nothing & never breaks.\n"},
        {{"find", path, "zebra"}, ""},
    };
    for (const Row& r : rows) {
        // The third argument is the query, which names the row in a failure message.
        SCOPED_TRACE(*(r.args.begin() + 2));
        const testutil::Result res = tool(r.args);
        EXPECT_EQ(res.status, 0) << res.err;
        EXPECT_EQ(res.out, r.out);
        EXPECT_EQ(res.err, "");
    }
    // The index was built once, where the viewer looks for it.
    std::size_t indexes = 0;
    // The searches above all used one file, so one directory is expected; plain files beside it
    // add 0 to the sum.
    for (const auto& e : std::filesystem::directory_iterator(dir.file("cache") + "/orb/find"))
        indexes += e.is_directory();
    EXPECT_EQ(indexes, 1u);
}

TEST_F(HdbToolFind, refuses_bad_arguments) {
    // In turn: no query, an option without its value, a value that is no number, an option that
    // belongs to render, and a file that does not exist.
    struct Row {
        std::initializer_list<std::string> args;
        int status;
    } rows[] = {
        {{"find", path}, 1},
        {{"find", path, "nail", "--limit"}, 1},
        {{"find", path, "nail", "--limit", "many"}, 1},
        {{"find", path, "nail", "--width", "3"}, 1},
        {{"find", dir.file("missing.hdb"), "nail"}, 1},
    };
    for (const Row& r : rows) {
        auto res = tool(r.args);
        EXPECT_EQ(res.status, r.status);
        // Nothing may reach standard output, so a script reading it cannot take an error for a
        // hit.
        EXPECT_EQ(res.out, "");
        EXPECT_NE(res.err, "");
    }
}

} // namespace
