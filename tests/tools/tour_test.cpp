// SPDX-License-Identifier: GPL-3.0-or-later
// The tour database as the build makes it: every kind of object, every tag, and no link or
// keyword that leads nowhere.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/rtf/rtf.h"
#include "platform/text/vbstring.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/topic.h"

namespace {

// Stands in for the viewer's text control: it takes the RTF that GetTopic hands over and keeps
// just the plain text, with the page's tags still in it.
struct Editor : orb::hdb::TopicEditor {
    std::string Text;
    void setTextRTF(const std::string& s) override { Text = rtf::read(s).text; }
};

// Loads the built database afresh for each test, so changes that GetTopic makes to the shared
// state do not carry over to the next one.
class Tour : public ::testing::Test {
  protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can rely on a
    // loaded model.
    void SetUp() override {
        ASSERT_TRUE(g.gDBFile.open(TOUR_HDB)) << TOUR_HDB;
        g.gDBPath = TOUR_HDB;
        ASSERT_TRUE(orb::hdb::loadDatabase(g, model));
        for (const auto& n : model.nodes)
            icons[n.Key] = n.Icon;
    }
    // The page text of a topic, as the renderer gets it.
    std::string topicText(std::int32_t jid) {
        // The JID is passed through the shared state and has to be set before the call. The key is
        // then compared because objects of different kinds may share a JID, and "_t" proves that a
        // topic was read. EXPECT is used since ASSERT cannot appear in a function that returns a
        // value.
        Editor e;
        g.gJID = jid;
        orb::hdb::GetTopic(g, e);
        EXPECT_EQ(g.gCurrentKey, "_t" + text::LngStr(jid));
        return e.Text;
    }
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
    std::map<std::string, std::string> icons; // key -> icon
};

TEST_F(Tour, HoldsEveryKindOfObject) {
    // Many nodes share an icon, so a set is enough to tell which kinds occur at all.
    std::set<std::string> present;
    for (const auto& [key, icon] : icons)
        present.insert(icon);
    for (const char* icon : {"hdb", "cfolder", "closedtbook", "closednbook", "bmp", "exe", "bin",
                             "htm", "pdf", "doc", "xls", "zip"})
        EXPECT_TRUE(present.count(icon)) << icon;
    // Every object can be read back through the index.
    EXPECT_EQ(static_cast<std::size_t>(g.gIndexCount), model.nodes.size() - 5);
    EXPECT_FALSE(model.keywordItems.empty());
}

TEST_F(Tour, AttachedFilesAreTheirKind) {
    struct Row {
        std::int32_t jid;
        std::string start;
    } rows[] = {{201, "BM"}, {31, "#!/bin/sh"}, {32, "<!DOCTYPE html>"}, {33, "%PDF-"}, {36, "PK"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.jid);
        Editor e;
        g.gJID = row.jid;
        orb::hdb::GetTopic(g, e);
        // If the content is shorter than the expected start, substr returns what there is and the
        // comparison fails without throwing.
        EXPECT_EQ(g.gTopicText.substr(0, row.start.size()), row.start);
    }
    // The picture is a whole bitmap: its size field matches the stored length.
    g.gJID = 201;
    Editor e;
    orb::hdb::GetTopic(g, e);
    // The size field takes up bytes 2 to 5, so at least six bytes are needed before it is read.
    ASSERT_GE(g.gTopicText.size(), 6u);
    // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise become negative and set all the higher bits.
    auto b = [&](int k) { return std::uint32_t(static_cast<unsigned char>(g.gTopicText[k])); };
    // The size is stored lowest byte first: 36 10 00 00 in hex gives 0x1036, or 4150.
    EXPECT_EQ(b(2) | b(3) << 8 | b(4) << 16 | b(5) << 24, g.gTopicText.size());
}

TEST_F(Tour, TopicsUseEveryTagAndEveryLinkLeadsSomewhere) {
    // The link tags and the icons of the objects their JIDs must name.
    const std::map<std::string, std::set<std::string>> linkTargets{
        {"<jt", {"closedtbook"}}, {"<jb", {"closedtbook"}},
        {"<jn", {"closednbook"}}, {"<sp", {"bmp"}},
        {"<as", {"exe"}},         {"<qv", {"exe", "bin", "htm", "pdf", "doc", "xls", "zip"}},
    };
    // Collects tag names over all topics, since the final check asks that each tag occurs
    // somewhere and not in every topic.
    std::set<std::string> used;
    for (const auto& [key, icon] : icons) {
        if (icon != "closedtbook") continue;
        SCOPED_TRACE(key);
        // Drops the two-character prefix, so "_t12" gives JID 12.
        std::string t = topicText(static_cast<std::int32_t>(text::Val(key.substr(2))));
        ASSERT_FALSE(t.empty());
        ASSERT_EQ(t.substr(t.size() - 2), "\r\n"); // the last line lies on the page
        for (std::size_t p = t.find('<'); p != std::string::npos; p = t.find('<', p + 1)) {
            std::size_t end = t.find('>', p);
            ASSERT_NE(end, std::string::npos) << "a '<' without '>' at " << p;
            std::string tag = t.substr(p, end - p + 1);
            // The first three characters, in lower case, identify a tag: "<B>" and "<b>" count as
            // one, and a tag with arguments is cut to a name such as "<jt".
            std::string name = text::LCase(tag.substr(0, 3));
            used.insert(name);
            if (name == "<l>") {
                // A closed literal block; its contents are not tags.
                std::size_t close = t.find("<l>", end + 2);
                ASSERT_NE(close, std::string::npos) << "literal block never closed";
                // Moves to the '>' of the closing tag, so the search resumes behind it. Otherwise
                // the closing "<l>" would be taken for the start of another block.
                p = close + 2;
                continue;
            }
            auto link = linkTargets.find(name);
            if (link == linkTargets.end()) continue;
            auto comma = tag.find(',');
            ASSERT_NE(comma, std::string::npos) << tag;
            // Takes what lies between the comma and the '>'. In "<jt,12>" the comma is at 3 and
            // the size is 7, so two characters from position 4 give "12".
            std::string arg2 = tag.substr(comma + 1, tag.size() - comma - 2);
            std::string jid = text::LngStr(text::CLng(text::Val(arg2)));
            // Node keys join a prefix for the kind with the JID, so the tag decides which object a
            // number means: "<jn" with 12 looks for "_n12", "<jt" for "_t12".
            std::string prefix = name == "<jn" ? "_n" : name == "<sp" ? "_b" : "_t";
            auto target = icons.find(prefix + jid);
            ASSERT_NE(target, icons.end()) << tag << " leads nowhere";
            EXPECT_TRUE(link->second.count(target->second)) << tag << " names a " << target->second;
            // In "<qv=pdf,33>" the '=' is at 3 and the comma at 7, which leaves three characters
            // between them.
            if (name == "<qv") {
                auto eq = tag.find('=');
                EXPECT_EQ(comma - eq - 1, 3u) << tag << ": the file type has three letters";
            }
        }
    }
    for (const char* tag : {"<as", "<bc", "<b>", "<fc", "<fd", "<hl", "<i>", "<jt", "<jb", "<jn",
                            "<l>", "<qv", "<sp", "<ta", "<th", "<tl", "<tn", "<u>"})
        EXPECT_TRUE(used.count(tag)) << tag << " is not used by any topic";
}

TEST_F(Tour, KeywordsAreSortedAndLeadToIndexedObjects) {
    // Entry 0 is left out here and in the loop below, as both lists are used from 1 on.
    std::set<std::int32_t> indexed(g.gIndexJID.begin() + 1, g.gIndexJID.end());
    std::string prev;
    for (std::size_t k = 1; k < g.gKeywords.size(); ++k) {
        SCOPED_TRACE(g.gKeywords[k].Word);
        std::string key = text::LCase(text::Trim(g.gKeywords[k].Word));
        // Equal neighbours are allowed, so a word may be listed more than once. The order is
        // judged after trimming and lower-casing, and the empty start value lets the first word
        // pass.
        EXPECT_LE(prev, key);
        prev = key;
        EXPECT_TRUE(indexed.count(g.gKeywords[k].JID));
    }
}

} // namespace
