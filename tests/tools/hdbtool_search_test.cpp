// SPDX-License-Identifier: GPL-3.0-or-later
// hdbtool search and topics, run as the built program: the row the search panel selects for
// typed text, and the topic titles listed for a keyword row.
#include <gtest/gtest.h>

#include <vector>

#include "scratch.h"
#include "tools/hdbpack/builder.h"

namespace {

namespace kind = orb::hdb::kind;

std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> v;
    std::size_t at = 0;
    while (at < out.size()) {
        auto nl = out.find('\n', at);
        if (nl == std::string::npos) nl = out.size();
        v.push_back(out.substr(at, nl - at));
        at = nl + 1;
    }
    return v;
}

std::string padded(std::string title) {
    title.resize(80, ' ');
    return title;
}

class HdbToolSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        hdbpack::Database db;
        db.classes = {"C"};
        db.objects = {
            hdbpack::makeObject(kind::Topic, "C", "Zebra care", 1, "z"),
            hdbpack::makeObject(kind::Topic, "C", "apple pie", 2, "a"),
            hdbpack::makeObject(kind::Topic, "C", "Banana bread", 3, "b"),
        };
        // "fruit" leads to three topics; its second record and the one after it form a group.
        db.keywords = {{"apple", 2}, {"banana", 3}, {"fruit", 1},
                       {"fruit", 2}, {"fruit", 3},  {"\xE9t\xE9", 1}};
        ASSERT_TRUE(hdbpack::build(db).write(path));
    }
    testutil::Result tool(std::initializer_list<std::string> args) {
        return testutil::run(dir, HDBTOOL_EXE, args, "");
    }
    testutil::ScratchDir dir;
    std::string path = dir.file("s.hdb");
};

TEST_F(HdbToolSearch, PrintsTheSelectedRowOrNone) {
    const struct {
        const char* typed;
        const char* out;
    } rows[] = {
        {"b", "1\n"},
        {"  FRU ", "2\n"},    // trimmed and lower-cased as typed into the text box
        {"\xC3\xA9t", "5\n"}, // UTF-8 on the command line, code page 1252 in the file
        {"   ", "none\n"},    // nothing left to search for
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        auto r = tool({"search", path, row.typed});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, row.out);
    }
}

TEST_F(HdbToolSearch, ListsTheGroupsTitlesSortedWithTheirTopicRecords) {
    auto all = tool({"topics", path, "2"});
    ASSERT_EQ(all.status, 0) << all.err;
    // Sorted without regard to case; each title keeps its padding and its topic record.
    auto listed = lines(all.out);
    ASSERT_EQ(listed.size(), 3u) << all.out;
    EXPECT_EQ(listed[0].substr(0, 81), padded("apple pie") + "\t");
    EXPECT_EQ(listed[1].substr(0, 81), padded("Banana bread") + "\t");
    EXPECT_EQ(listed[2].substr(0, 81), padded("Zebra care") + "\t");

    // From the second "fruit" row down only: the first topic is left out.
    auto lower = tool({"topics", path, "3"});
    auto rest = lines(lower.out);
    ASSERT_EQ(rest.size(), 2u) << lower.out;
    EXPECT_EQ(rest[0], listed[0]);
    EXPECT_EQ(rest[1], listed[1]);
}

TEST_F(HdbToolSearch, BadRowIsAUsageError) {
    auto r = tool({"topics", path, "two"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("usage: hdbtool"), std::string::npos);
}

} // namespace
