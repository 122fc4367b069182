// SPDX-License-Identifier: GPL-3.0-or-later
// The full-text index: what a query finds and in which order, and that an index is never
// trusted beyond the file it was built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/rtf/rtf.h"
#include "tests/support/one_core.h"
#include "tests/support/scratch_dir.h"
#include "tools/hdbpack/builder.h"
#include "viewer/find/background.h"
#include "viewer/find/index.h"
#include "viewer/find/topics.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/topic.h"

namespace {

namespace fs = std::filesystem;
namespace kind = orb::hdb::kind;
using orb::find::BuildStatus;
using orb::find::Hit;
using orb::find::Index;

hdbpack::ObjectDesc topic(const std::string& cls, const std::string& title, std::int32_t jid,
                          const std::string& text) {
    return hdbpack::makeObject(kind::Topic, cls, title, jid, rtf::write(text, "Arial", 10));
}

// Titles and texts chosen so each ordered query below has one right order: every class but
// Kitchen has one topic, so a class name lifts only the topic a test expects it to.
hdbpack::Database library() {
    hdbpack::Database db;
    db.classes = {"Kitchen", "Devices", "Paper"};
    db.objects = {
        // "print" once in the text.
        topic("Kitchen", "Baking bread", 1,
              "Knead the dough and print the recipe card before the oven is hot."),
        // "print" in the title only (as "Printing").
        topic("Devices", "Printing at home", 2,
              "Choose a device, load paper, and wait until the lamp turns green."),
        // Stemmed forms twice in the text, one of them in a jump caption, written against the
        // next word as the page's blank after a label allows.
        topic("Paper", "Paper sizes", 3,
              "Pages get printed on A4. <jt=More about printing,2>Letter is common too."),
        hdbpack::makeObject(kind::Note, "Kitchen", "Oven note", 4,
                            "Preheat the oven.\r\nThe quick brown fox sleeps."),
        topic("Kitchen", "Fox recipes", 5, "The brown quick fox is not on the menu."),
    };
    return db;
}

class FindIndex : public ::testing::Test {
  protected:
    void write(const hdbpack::Database& db, hdbpack::Layout* layout = nullptr) {
        image = hdbpack::build(db, layout);
        ASSERT_TRUE(image.write(path));
    }
    std::unique_ptr<Index> built() {
        const std::atomic<bool> never{false};
        EXPECT_EQ(orb::find::BuildIndex(path, root, never), BuildStatus::Built);
        return Index::Open(path, root);
    }
    std::vector<std::int32_t> jids(const Index& index, const std::string& query) {
        std::vector<std::int32_t> out;
        for (const Hit& h : index.Search(query, 10))
            out.push_back(h.JID);
        return out;
    }
    // The folders under root: the index, and nothing half built beside it.
    std::vector<std::string> folders() const {
        std::vector<std::string> out;
        if (fs::exists(root))
            for (const auto& e : fs::directory_iterator(root))
                if (e.is_directory()) out.push_back(e.path().filename().string());
        return out;
    }

    testsupport::ScratchDir dir{"find-test-"};
    std::string path = dir.file("lib.hdb");
    std::string root = dir.file("cache/orb/find");
    hdbpack::Image image;
};

TEST_F(FindIndex, queries_find_their_topics_best_first) {
    write(library());
    auto index = built();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->DocumentCount(), 5u);
    struct Row {
        const char* query;
        std::vector<std::int32_t> jids;
        bool ordered = true; // false: the set matters, not its order
    } rows[] = {
        // A title hit above text hits, two text hits above one; "printing", "printed",
        // "prints" and "print" share their stem.
        {"print", {2, 3, 1}},
        {"PRINTS", {2, 3, 1}},
        {"paper", {3, 2}},
        // Every word must occur, unless OR says otherwise.
        {"print recipe", {1}},
        {"dough OR lamp", {1, 2}, false},
        {"print NOT paper", {1}},
        {"print -paper", {1}},
        // A phrase keeps its order; the words alone find both.
        {"\"quick brown fox\"", {4}},
        {"quick brown fox", {4, 5}, false},
        // Prefixes expand to the words of the index; the title hit first again.
        {"pre*", {4}},
        {"ov*", {4, 1}},
        // Fields.
        {"title:fox", {5}},
        {"class:paper", {3}},
        // A jump caption is text of its page, and the word after it a word of its own.
        {"about", {3}},
        {"letter", {3}},
        {"\"printing letter\"", {3}},
        {"", {}},
        {"nothing-like-this", {}},
        // Unbalanced syntax is read as plain words, never refused.
        {"(dough", {1}},
        {"\"dough", {1}},
        {"dough AND", {1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.query);
        std::vector<std::int32_t> found = jids(*index, r.query), want = r.jids;
        if (!r.ordered) {
            std::sort(found.begin(), found.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(found, want);
    }
}

TEST_F(FindIndex, a_hit_carries_class_title_and_a_marked_snippet) {
    write(library());
    auto index = built();
    ASSERT_TRUE(index);
    const std::vector<Hit> hits = index->Search("dough", 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Rank, 1);
    EXPECT_EQ(hits[0].JID, 1);
    EXPECT_EQ(hits[0].Kind, 't');
    EXPECT_EQ(hits[0].ClassName, "Kitchen");
    EXPECT_EQ(hits[0].Title, "Baking bread");
    EXPECT_EQ(orb::find::SnippetText(hits[0].Snippet, "[", "]"),
              "Knead the [dough] and print the recipe card before the oven is hot.");
    // A note's text is one line in a snippet; its kind comes along.
    const std::vector<Hit> note = index->Search("preheat", 10);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0].Kind, 'n');
    EXPECT_EQ(orb::find::SnippetText(note[0].Snippet, "[", "]"),
              "[Preheat] the oven. The quick brown fox sleeps.");
}

TEST_F(FindIndex, snippets_escape_for_rich_text_and_not_for_plain_text) {
    hdbpack::Database db;
    db.classes = {"C"};
    db.objects = {topic("C", "Signs", 1, "Use a & b, never <x> with \"quotes\".")};
    write(db);
    auto index = built();
    ASSERT_TRUE(index);
    const std::vector<Hit> hits = index->Search("never", 1);
    ASSERT_EQ(hits.size(), 1u);
    // The tag <x> is stripped from a topic as the page strips it.
    EXPECT_EQ(orb::find::SnippetText(hits[0].Snippet, "[", "]"),
              "Use a & b, [never] with \"quotes\".");
    EXPECT_EQ(orb::find::SnippetHtml(hits[0].Snippet, "<b>", "</b>"),
              "Use a &amp; b, <b>never</b> with \"quotes\".");
}

TEST_F(FindIndex, damaged_records_are_skipped_and_the_rest_indexed) {
    hdbpack::Layout layout;
    hdbpack::Database db = library();
    db.objects.push_back(topic("Kitchen", "Broken", 6, "print print print"));
    db.objects.push_back(topic("Kitchen", "Lost record", 7, "print print print"));
    image = hdbpack::build(db, &layout);
    // Entry 6's text reaches past the end of the file; entry 7's topic record lies past it.
    orb::hdb::HDBIndexEntry e = orb::hdb::decodeIndexEntry(image.at(layout.entries[5].indexRec));
    e.TextLength = 2000000000;
    image.put(layout.entries[5].indexRec, e);
    e = orb::hdb::decodeIndexEntry(image.at(layout.entries[6].indexRec));
    e.TopicRecNo = 1000000;
    image.put(layout.entries[6].indexRec, e);
    ASSERT_TRUE(image.write(path));
    auto index = built();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->DocumentCount(), 5u);
    EXPECT_EQ(jids(*index, "print"), (std::vector<std::int32_t>{2, 3, 1}));
}

TEST_F(FindIndex, pictures_and_attachments_are_not_indexed_and_a_jid_keeps_its_last_entry) {
    hdbpack::Database db;
    db.classes = {"C"};
    db.objects = {
        topic("C", "First", 1, "an old text about apples"),
        hdbpack::makeObject(kind::Picture, "C", "Pic", 2, "BM apples"),
        hdbpack::makeObject(kind::Document, "C", "Doc", 3, "apples in a document"),
        // JID 1 again, later in the index: GetTopic shows this one.
        hdbpack::makeObject(kind::Note, "C", "Later", 1, "pears only"),
    };
    write(db);
    auto index = built();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->DocumentCount(), 1u);
    EXPECT_EQ(jids(*index, "apples"), std::vector<std::int32_t>{});
    EXPECT_EQ(jids(*index, "pears"), std::vector<std::int32_t>{1});
}

// The page and the index take a JID's text from the same entry, and leave out the same
// JIDs: JID 5 has three entries, each row gives them other texts, and the index holds JID 5
// with the text the page shows, or neither shows it.
TEST_F(FindIndex, the_index_holds_what_the_page_shows) {
    struct NoPage : orb::hdb::TopicEditor {
        std::vector<std::string> shown;
        void setTextRTF(const std::string& rtf) override { shown.push_back(rtf::read(rtf).text); }
    };
    const struct {
        const char* name;
        int texts[3]; // whose text each entry points at; -1 past the end of the file
        std::string shown;
    } rows[] = {
        {"the last entry wins", {1, 2, 0}, "apple"},
        {"the last entry's text past the end", {1, 2, -1}, ""},
        {"an earlier entry's text past the end", {-1, 2, 0}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        hdbpack::Database db;
        db.classes = {"C"};
        db.objects = {topic("C", "A", 5, "apple"), topic("C", "B", 6, "banana"),
                      topic("C", "C", 7, "cherry")};
        hdbpack::Layout layout;
        image = hdbpack::build(db, &layout);
        std::vector<orb::hdb::HDBIndexEntry> original;
        for (const auto& e : layout.entries)
            original.push_back(orb::hdb::decodeIndexEntry(image.at(e.indexRec)));
        for (std::size_t e = 0; e < 3; ++e) {
            orb::hdb::HDBIndexEntry entry = original[e];
            entry.JID = 5;
            const int t = r.texts[e];
            if (t < 0) {
                entry.TextFirstRec = static_cast<std::int32_t>(image.recordCount() + 9);
            } else {
                entry.TextFirstRec = original[static_cast<std::size_t>(t)].TextFirstRec;
                entry.TextLength = original[static_cast<std::size_t>(t)].TextLength;
            }
            image.put(layout.entries[e].indexRec, entry);
        }
        ASSERT_TRUE(image.write(path));

        orb::state::ViewerState g;
        orb::hdb::DbModel model;
        ASSERT_TRUE(g.gDBFile.open(path) && orb::hdb::loadDatabase(g, model));
        NoPage page;
        g.gJID = 5;
        orb::hdb::GetTopic(g, page);
        EXPECT_EQ(page.shown.empty() ? "" : page.shown.back(), r.shown);

        fs::remove_all(root);
        auto index = built();
        ASSERT_TRUE(index);
        std::vector<std::int32_t> found;
        for (const char* word : {"apple", "banana", "cherry"})
            for (const Hit& h : index->Search(word, 10))
                found.push_back(h.JID);
        EXPECT_EQ(found,
                  r.shown.empty() ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{5});
        if (!r.shown.empty()) {
            EXPECT_EQ(jids(*index, r.shown), std::vector<std::int32_t>{5});
        }
    }
}

TEST_F(FindIndex, a_changed_file_makes_the_index_stale_until_it_is_built_again) {
    write(library());
    ASSERT_TRUE(built());
    EXPECT_EQ(folders().size(), 1u);

    hdbpack::Database db = library();
    db.objects[0] = topic("Kitchen", "Baking bread", 1, "Knead the dough for a walnut loaf.");
    write(db);
    // Same size or not, the modification time differs from the stamp.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_FALSE(Index::Open(path, root));
    auto index = built();
    ASSERT_TRUE(index);
    EXPECT_EQ(jids(*index, "walnut"), std::vector<std::int32_t>{1});
    EXPECT_EQ(jids(*index, "card"), std::vector<std::int32_t>{});
    // Replaced in place: one folder, nothing left of the build.
    EXPECT_EQ(folders().size(), 1u);
}

TEST_F(FindIndex, a_broken_index_is_not_opened_and_is_built_again) {
    write(library());
    ASSERT_TRUE(built());
    const std::vector<std::string> names = folders();
    ASSERT_EQ(names.size(), 1u);
    for (const auto& e : fs::directory_iterator(fs::path(root) / names[0]))
        std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << "not an index";
    EXPECT_FALSE(Index::Open(path, root));
    auto index = built();
    ASSERT_TRUE(index);
    EXPECT_EQ(jids(*index, "dough"), std::vector<std::int32_t>{1});
}

TEST_F(FindIndex, no_index_of_a_file_that_is_missing_or_no_database) {
    EXPECT_FALSE(Index::Open(path, root));
    const std::atomic<bool> never{false};
    EXPECT_EQ(orb::find::BuildIndex(path, root, never), BuildStatus::Failed);
    std::ofstream(path) << "no database";
    EXPECT_EQ(orb::find::BuildIndex(path, root, never), BuildStatus::Failed);
    EXPECT_TRUE(folders().empty());
}

TEST_F(FindIndex, cancelling_a_build_leaves_no_index) {
    hdbpack::Database db;
    db.classes = {"C"};
    for (int i = 1; i <= 8000; ++i)
        db.objects.push_back(topic("C", "Topic " + std::to_string(i), i, "words and more words"));
    write(db);
    orb::find::BackgroundBuild build;
    build.Start(path, root);
    while (build.progress().done == 0 &&
           build.state() == orb::find::BackgroundBuild::State::Running)
        std::this_thread::yield();
    build.Cancel();
    EXPECT_EQ(build.state(), orb::find::BackgroundBuild::State::Cancelled);
    orb::find::BackgroundBuild::WaitForCancelled();
    EXPECT_LT(build.progress().done, build.progress().total);
    EXPECT_FALSE(Index::Open(path, root));
    EXPECT_TRUE(folders().empty());
    // A cancelled build can start again and finish.
    build.Start(path, root);
    while (build.state() == orb::find::BackgroundBuild::State::Running)
        std::this_thread::yield();
    EXPECT_EQ(build.state(), orb::find::BackgroundBuild::State::Built);
    EXPECT_EQ(build.progress().done, 8000u);
    auto index = Index::Open(path, root);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->DocumentCount(), 8000u);
}

// A large database is built in many parts, on every core and on one (where a shard has more
// parts than one compaction takes): each topic is in the index once, under its own JID,
// whatever part it fell in, and the index is taken as the file's.
TEST_F(FindIndex, every_topic_of_a_large_database_is_found_once) {
    constexpr int kTopics = 4321;
    hdbpack::Database db;
    db.classes = {"C"};
    for (int i = 1; i <= kTopics; ++i)
        db.objects.push_back(
            topic("C", "Topic", i, "shared words and the word only" + std::to_string(i)));
    write(db);
    for (const bool oneCore : {false, true}) {
        SCOPED_TRACE(oneCore ? "one core" : "every core");
        fs::remove_all(root);
        std::optional<testsupport::OnOneCore> pinned;
        if (oneCore) {
            ASSERT_TRUE(pinned.emplace().held());
        }
        auto index = built();
        pinned.reset();
        ASSERT_TRUE(index);
        EXPECT_EQ(index->DocumentCount(), std::size_t(kTopics));
        for (int i = 1; i <= kTopics; i += i < 300 || i > kTopics - 300 ? 1 : 97) {
            SCOPED_TRACE(i);
            EXPECT_EQ(jids(*index, "only" + std::to_string(i)), std::vector<std::int32_t>{i});
        }
    }
}

// Builds of one database started together: one reads the topics, the others wait for it and
// take its index without reading any; what a build cut off before left behind goes.
TEST_F(FindIndex, one_build_of_a_database_at_a_time) {
    write(library());
    const std::atomic<bool> never{false};
    ASSERT_EQ(orb::find::BuildIndex(path, root, never), BuildStatus::Built);
    const std::vector<std::string> before = folders();
    ASSERT_EQ(before.size(), 1u);
    fs::create_directories(root + "/" + before[0] + ".build-1-0/part0");
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));

    constexpr int kBuilds = 4;
    std::array<orb::find::Progress, kBuilds> progress;
    std::array<BuildStatus, kBuilds> status{};
    {
        std::vector<std::thread> builds;
        for (int i = 0; i < kBuilds; ++i)
            builds.emplace_back(
                [&, i] { status[i] = orb::find::BuildIndex(path, root, never, &progress[i]); });
        for (std::thread& t : builds)
            t.join();
    }
    int read = 0;
    for (int i = 0; i < kBuilds; ++i) {
        EXPECT_EQ(status[i], BuildStatus::Built);
        if (progress[i].total > 0) ++read;
    }
    EXPECT_EQ(read, 1);
    EXPECT_EQ(folders(), before);
    auto index = Index::Open(path, root);
    ASSERT_TRUE(index);
    EXPECT_EQ(jids(*index, "dough"), std::vector<std::int32_t>{1});
}

// A pattern stands for its most frequent words, 200 for one and 1,000 shared by many; a
// query keeps 32 patterns and 64 words and patterns in all; the results say when it was cut.
// Topic 1 holds the words w000 to w299; topic 2 the words pNNxMM, thirty-one for each of the
// 32 groups NN (1,000 / 32 = 31 for each pattern), thirty-two in group 17.
TEST_F(FindIndex, a_query_stands_for_a_bounded_number_of_words) {
    auto three = [](int i) {
        return std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
    };
    std::string many, groups;
    for (int i = 0; i < 300; ++i)
        many += "w" + three(i) + " ";
    for (int g = 10; g < 42; ++g)
        for (int w = 0; w < (g == 17 ? 32 : 31); ++w)
            groups += "p" + std::to_string(g) + "x" + std::to_string(10 + w) + " ";
    hdbpack::Database db;
    db.classes = {"C"};
    db.objects = {topic("C", "Many", 1, many), topic("C", "Groups", 2, groups)};
    write(db);
    auto index = built();
    ASSERT_TRUE(index);
    auto either = [](int from, int to, bool withSeventeen) {
        std::string q;
        for (int g = from; g < to; ++g)
            if (withSeventeen || g != 17)
                q += (q.empty() ? "" : " OR ") + ("p" + std::to_string(g) + "x*");
        return q;
    };
    auto words = [&](int n) {
        std::string q = "nowhere";
        for (int i = 1; i < n; ++i)
            q += " OR w" + three(i);
        return q;
    };
    const struct {
        const char* name;
        std::string query;
        bool capped;
        std::vector<std::int32_t> found;
    } rows[] = {
        {"one pattern of 300 words", "w*", true, {1}},
        {"one pattern of 10 words", "w29*", false, {1}},
        {"a plain word", "w123", false, {1}},
        {"a pattern of a field", "title:m*", false, {1}},
        {"32 patterns, one of 32 words", either(10, 42, true), true, {2}},
        {"31 patterns of 31 words", either(10, 42, false), false, {2}},
        // The 33rd is read as the word "p42x", which no topic holds.
        {"33 patterns", either(10, 43, true) + " OR w001", true, {2, 1}},
        {"64 words", words(64), false, {1}},
        {"65 words: the last goes", words(65) + " OR p10x10", true, {1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        bool capped = !r.capped;
        std::vector<std::int32_t> found;
        for (const Hit& h : index->Search(r.query, 10, &capped))
            found.push_back(h.JID);
        EXPECT_EQ(capped, r.capped);
        EXPECT_EQ(found, r.found);
    }
}

// The words of a topic are those the page shows, each kept apart from the next.
TEST(ReaderText, gives_the_words_the_page_shows) {
    const struct Row {
        const char* tagged;
        const char* words;
    } rows[] = {
        {"<b>Bold<b> and <i>slanted<i>", "Bold and slanted"},
        // The page sets a blank after a label's caption.
        {"<jt=Jump labels,1>are blue", "Jump labels are blue"},
        {"<jn=Notes,2>pop up", "Notes pop up"},
        // A caption left out shows the one before, as the page does.
        {"<jt=Next,1>one <jt=,2>two", "Next one Next two"},
        // Tabs and buttons part words; a picture or a rule shows none.
        {"a sheet: EXE<ta>a program", "a sheet: EXE a program"},
        {"back<jb=welcome,1>home", "back home"},
        {"run<as=x,3>it, view<qv=txt,4>it", "run it, view it"},
        {"logo<sp=logo,201>here<hl>", "logohere"},
        // Raised and lowered text are drawn, so they are words of the page.
        {"H<tl=2>O and E = mc<th=2>", "H2O and E = mc2"},
        // A literal block stands as written, its tags unread.
        {"see <l><b> is bold<l> here", "see <b> is bold here"},
        {"open <l>never closed", "open never closed"},
        // The page refuses a "<" that nothing closes; its words are still found.
        {"less < more", "less < more"},
        {"<fd=Arial,14><fc=255><bc=&H80000005><tn><u>plain<u><xyz>", "plain"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tagged);
        EXPECT_EQ(orb::find::ReaderText(r.tagged), r.words);
    }
}

} // namespace
