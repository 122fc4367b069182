// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <string>
#include <vector>

#include "tests/viewer/hdb/hdb_fixture.h"
#include "tools/hdbpack/builder.h"
#include "viewer/window/search_logic.h"

namespace {

using hdbpack::KeywordDesc;
using Titles = std::vector<std::pair<std::string, std::int32_t>>;

// Checks the viewer's keyword search and topic lookup without a window, by calling the orb::window
// functions directly. A database test first calls loadDb, which packs a small database, notes in
// layout where its records went and loads it into the fixture's state g. The functions then work
// on g, and the test compares the rows, titles and record numbers they give with those expected
// from layout. The slider test at the end is plain arithmetic and needs neither g nor a database.
class Search : public hdbtest::HdbTest {
  protected:
    // Topics "_t<jid>" in one class, each indexed, and the keywords as given (the builder
    // stores them in search order).
    void loadDb(const std::vector<KeywordDesc>& keywords,
                const std::vector<std::pair<std::int32_t, std::string>>& topics = {}) {
        // A keyword and a topic belong together when their jids are equal; a keyword whose jid has
        // no topic here is allowed.
        hdbpack::Database db;
        db.classes = {"Guide"};
        for (const auto& [jid, title] : topics)
            db.objects.push_back(
                hdbpack::makeObject(orb::hdb::kind::Topic, "Guide", title, jid, "x"));
        db.keywords = keywords;
        // A failed ASSERT leaves only loadDb, not the test that called it.
        ASSERT_TRUE(load(hdbpack::build(db, &layout)));
    }
    // HDBTopic record of the n-th topic given to loadDb.
    std::int32_t topicRec(std::size_t n) const { return layout.entries.at(n).topicRec; }

    // Titles come back as 80 characters filled with blanks, so "Art" is expected with 77 blanks
    // after it.
    static std::string padded(std::string title) {
        title.resize(80, ' ');
        return title;
    }
    // The order is kept, so comparing the result also checks the order of the listing.
    Titles topics(int row) {
        Titles out;
        for (const auto& t : orb::window::TopicsOfKeywordRow(g, row))
            out.emplace_back(t.Title, t.TopicRecNo);
        return out;
    }

    // Filled by build in loadDb, so topicRec is valid only after a load and speaks of the latest
    // one.
    hdbpack::Layout layout;
};

// Jids count up from 1 in the order given: "apple", "banana" get 1 and 2.
std::vector<KeywordDesc> words(std::initializer_list<const char*> ws) {
    std::vector<KeywordDesc> out;
    std::int32_t jid = 1;
    for (const char* w : ws)
        out.push_back({w, jid++});
    return out;
}

struct SearchCase {
    const char* name;
    std::vector<KeywordDesc> keywords;
    const char* typed; // as SearchKey gets it: trimmed, lower case
    // Row counted from 0; nullopt means the selection is not to move.
    std::optional<int> row;
};

TEST_F(Search, search_key_table) {
    const auto fruit = words({"apple", "banana", "cherry"});
    const auto longWord = words({"apple", "banana", "internationalization", "zebra"});
    // From three keywords up a miss still gives a row, the one where the search ends: "zzz" ends
    // on row 2 of the fruit and "0" on row 0. With fewer than three the result is nullopt even for
    // an exact match.
    const std::vector<SearchCase> cases = {
        {"b selects banana", fruit, "b", 1},
        {"a selects apple", fruit, "a", 0},
        {"whole word", fruit, "banana", 1},
        {"prefix only the last row has", fruit, "ch", 2},
        {"past the last keyword", fruit, "zzz", 2},
        {"before the first keyword", fruit, "0", 0},
        {"longer than a keyword ends beside it", fruit, "bananas", 2},
        {"case of the stored keyword is ignored", words({"Apple", "BANANA", "Cherry"}), "b", 1},
        {"one keyword never moves", words({"apple"}), "apple", std::nullopt},
        {"two keywords never move", words({"apple", "banana"}), "a", std::nullopt},
        {"no keywords", {}, "a", std::nullopt},
        {"14 characters match", longWord, "internationali", 2},
        {"15 characters never match: last probed row", longWord, "internationaliz", 3},
        {"first of a run found in its middle", words({"ant", "bee", "bee", "bee", "cat"}), "bee",
         1},
        {"run at the top ends on row 0", words({"bee", "bee", "bee", "cat", "dog"}), "bee", 0},
        // 0xE9 sorts after 'z' by code; as signed chars it would sort first.
        {"codes above 0x7f sort last",
         words({"apple", "zebra",
                "\xE9"
                "clair"}),
         "\xE9", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one g, so the file of the case before is closed before the next database
        // is loaded.
        g.gDBFile.close();
        loadDb(c.keywords);
        EXPECT_EQ(orb::window::SearchKey(g, c.typed), c.row);
    }
}

TEST_F(Search, typed_text_is_trimmed_and_lowered_and_blank_text_does_not_search) {
    loadDb(words({"apple", "banana", "cherry"}));
    // The text becomes "ban", a prefix of "banana" on row 1.
    EXPECT_EQ(orb::window::SearchTyped(g, "  BaN  "), 1);
    EXPECT_EQ(orb::window::SearchTyped(g, "   "), std::nullopt);
    EXPECT_EQ(orb::window::SearchTyped(g, ""), std::nullopt);
    // With the file closed, even a text that matches a keyword gives no row.
    g.gDBFile.close();
    EXPECT_EQ(orb::window::SearchTyped(g, "ban"), std::nullopt);
}

TEST_F(Search, keywords_equal_in_14_characters_form_one_group) {
    // "encyclopaedias" is exactly 14 characters, so "of art" and "of law" lie beyond what is
    // compared, and the capital E makes no difference.
    loadDb({{"Encyclopaedias of art", 1}, {"encyclopaedias of law", 2}, {"zebra", 3}},
           {{1, "Art"}, {2, "Law"}, {3, "Zoo"}});
    EXPECT_EQ(topics(0), (Titles{{padded("Art"), topicRec(0)}, {padded("Law"), topicRec(1)}}));
    EXPECT_EQ(topics(2), (Titles{{padded("Zoo"), topicRec(2)}}));
    // The record buffers keep what was read last.
    EXPECT_EQ(g.gTopic.JID, 3);
    EXPECT_EQ(g.gIndexEntry.TopicRecNo, topicRec(2));
}

TEST_F(Search, group_runs_down_from_the_selected_row_only) {
    loadDb({{"bee", 1}, {"bee", 2}, {"bee", 3}, {"cat", 4}},
           {{1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"}});
    // Row 1 is the second "bee": the equal keyword above it is left out, and "cat" ends the group.
    EXPECT_EQ(topics(1), (Titles{{padded("Two"), topicRec(1)}, {padded("Three"), topicRec(2)}}));
    // Rows run from 0 to 3, so -1 and 4 are the nearest ones outside.
    EXPECT_TRUE(topics(-1).empty());
    EXPECT_TRUE(topics(4).empty());
}

TEST_F(Search, keyword_jid_is_the_low_16_bits_sign_extended) {
    // 40000 reads as -25536: topic 40000 is not found, an object with JID -25536 is.
    // 65537 reads as 1.
    loadDb({{"high", 40000}, {"low", 65537}, {"wrapped", 40000 + 65536}},
           {{1, "One"}, {40000, "Forty thousand"}, {-25536, "Negative"}});
    EXPECT_EQ(topics(0), (Titles{{padded("Negative"), topicRec(2)}}));
    EXPECT_EQ(topics(1), (Titles{{padded("One"), topicRec(0)}}));
    // 40000 + 65536 has the same low 16 bits as 40000, so it also reads as 40000 - 65536 = -25536.
    EXPECT_EQ(topics(2), (Titles{{padded("Negative"), topicRec(2)}}));

    // Without an object of JID -25536 the keyword lists nothing, although topic 40000 exists.
    loadDb({{"a", 1}, {"high", 40000}, {"z", 2}}, {{1, "One"}, {40000, "Forty thousand"}});
    EXPECT_TRUE(topics(1).empty());
}

TEST_F(Search, only_a_title_equal_to_the_one_just_added_is_skipped) {
    // Titles compare without trailing blanks and case; a repeat after another title counts.
    loadDb({{"kw", 1}, {"kw", 2}, {"kw", 3}, {"kw", 4}, {"other", 5}},
           {{1, "Same"}, {2, "SAME   "}, {3, "Other"}, {4, "Same"}, {5, "x"}});
    // "SAME" follows "Same" and is dropped; the last "Same" is compared with "Other" and stays.
    // Topic 5 belongs to another keyword.
    EXPECT_EQ(topics(0), (Titles{{padded("Same"), topicRec(0)},
                                 {padded("Other"), topicRec(2)},
                                 {padded("Same"), topicRec(3)}}));
}

TEST_F(Search, unreadable_index_records_are_passed_over) {
    loadDb({{"a", 1}, {"b", 2}, {"c", 3}}, {{1, "One"}, {2, "Two"}});
    // Record numbers are kept from index 1, so this spoils row 0 and leaves row 1 readable.
    g.gIndexRecNo[1] = 1 << 30; // past the end of the file
    EXPECT_TRUE(topics(0).empty());
    EXPECT_EQ(topics(1), (Titles{{padded("Two"), topicRec(1)}}));
}

TEST_F(Search, view_topic_reads_the_jid_of_the_topic_record) {
    loadDb({}, {{7, "Seven"}, {9, "Nine"}});
    // Some text is put in first so that the clearing can be seen.
    g.gTopicText = "old";
    EXPECT_EQ(orb::window::ViewTopicRecord(g, topicRec(1)), 9);
    EXPECT_EQ(g.gJID, 9);
    EXPECT_EQ(g.gTopic.Title, padded("Nine"));
    EXPECT_EQ(g.gTopicText, "");

    // Zero, a negative number and a record past the end are refused, and gJID keeps the 9 of the
    // last good read.
    for (std::int32_t bad : {0, -1, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(orb::window::ViewTopicRecord(g, bad), std::nullopt);
        EXPECT_EQ(g.gJID, 9);
    }
}

TEST(ViewTopicSlider, moves_only_from_the_far_right_to_half_the_width) {
    struct Case {
        double width;
        std::int32_t slider;
        std::optional<std::int32_t> moved;
    };
    // The slider moves only when it equals the width: 8999 of 9000 stays. Half of 9001 is 4500.5,
    // cut to 4500.
    const Case cases[] = {
        {9000, 9000, 4500},
        {9001, 9001, 4500},
        {9000, 8999, std::nullopt},
        {9000, 4500, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(orb::window::ViewTopicSlider(c.width, c.slider), c.moved);
    }
}

} // namespace
