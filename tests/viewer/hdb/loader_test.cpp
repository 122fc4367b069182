// SPDX-License-Identifier: GPL-3.0-or-later
#include <climits>
#include <functional>

#include "hdb_fixture.h"

using hdbtest::emptyHeader;
using orb::hdb::HDBClass;
using orb::hdb::HDBHeader;
using orb::hdb::HDBIndexEntry;
using orb::hdb::HDBKeyword;
using orb::hdb::HDBObject;
using Strings = std::vector<std::string>;

namespace {

// Builds small database images record by record, loads them through the fixture and checks what
// the loader leaves in the model and the viewer state. Record 1 holds the header, whose bounds say
// which record numbers form the class, object, keyword and index sections; a test sets those
// bounds and puts records at matching numbers. The bounds are inclusive, and the index gives a
// span to add to its first record instead of a last one. The state and model belong to the
// fixture, so tests that load more than once also check that nothing of the earlier load remains.
class Loader : public hdbtest::HdbTest {};

TEST_F(Loader, all_sections_empty_gives_root_only_and_header_font) {
    HDBHeader h = emptyHeader();
    h.FontName = "  Times New  ";
    h.FontSize = 12;
    hdbpack::Image img;
    img.put(1, h);
    // Text from an earlier topic must not outlive a load, so the field starts out filled and is
    // expected empty below.
    g.gTopicText = "left over";
    ASSERT_TRUE(load(img));
    EXPECT_EQ(tree(), Strings{rootLine()});
    EXPECT_TRUE(model.keywordItems.empty());
    // The keyword table counts from 1 and slot 0 is a filler, so an empty table has size 1, while
    // the index count leaves the filler out.
    EXPECT_EQ(g.gKeywords.size(), 1u);
    EXPECT_EQ(g.gIndexCount, 0);
    EXPECT_EQ(g.gFontName, "Times New");
    EXPECT_EQ(g.gFontSize, 12);
    EXPECT_EQ(g.gTopicText, "");
}

TEST_F(Loader, builds_key_scheme_in_file_order_and_skips_wrong_kinds) {
    HDBHeader h = emptyHeader();
    h.ClassFirst = 10, h.ClassLast = 13;
    // The bounds are inclusive: 18 objects take records 20 to 37. A row added to the list needs
    // ObjectLast raised by one, or it falls outside the section and is never loaded.
    h.ObjectFirst = 20, h.ObjectLast = 37;
    hdbpack::Image img;
    img.put(1, h);
    img.put(10, HDBClass{3, "Guide"});
    img.put(11, HDBClass{2, "Skipped kind"});
    img.put(12, HDBClass{3, "  Spaced  "});
    img.put(13, HDBClass{3, "Classy"});
    const std::vector<HDBObject> objects = {
        {4, "Guide", "Start   ", 12},
        {44, "Guide", "A note", 12}, // same JID, other prefix: fine
        {84, "Guide", "A picture", 12},
        {5, "Guide", "not an object", 13}, // skipped
        {4, "Nowhere", "orphan", 14},      // no such class: skipped, loading goes on
        {4, "  Spaced", "leading blanks count", 15},
        {4, "Spaced", "no such class", 16},
        {128, "Classy", "prog", 17},
        {129, "Classy", "bin", 18},
        {130, "Classy", "web", 19},
        {131, "Classy", "pdf", 20},
        {132, "Classy", "doc", 21},
        {133, "Classy", "xls", 22},
        {134, "Classy", "zip", 23},
        {135, "Classy", "not a type", 24},
        {4, "Guide", "negative", -5},
        {4, "Guide", "zero", 0},
        {4, "Classes", "the root's key names it", 30},
    };
    for (std::size_t k = 0; k < objects.size(); ++k)
        img.put(20 + static_cast<std::int64_t>(k), objects[k]);
    ASSERT_TRUE(load(img));
    // Classes come first, then objects, each in record order. Kind 4 gives a _t key, 44 a _n key
    // and 84 a _b key; 128 to 134 are also _t and differ only in their icon. Four of the 18
    // objects drop out: kinds 5 and 135, and the classes "Nowhere" and "Spaced". The last fails
    // because trailing blanks are cut from a class name but leading ones count.
    EXPECT_EQ(tree(), (Strings{
                          rootLine(),
                          "_cGuide|cfolder|_cClasses|Guide",
                          "_c  Spaced|cfolder|_cClasses|  Spaced",
                          "_cClassy|cfolder|_cClasses|Classy",
                          "_t12|closedtbook|_cGuide|Start",
                          "_n12|closednbook|_cGuide|A note",
                          "_b12|bmp|_cGuide|A picture",
                          "_t15|closedtbook|_c  Spaced|leading blanks count",
                          "_t17|exe|_cClassy|prog",
                          "_t18|bin|_cClassy|bin",
                          "_t19|htm|_cClassy|web",
                          "_t20|pdf|_cClassy|pdf",
                          "_t21|doc|_cClassy|doc",
                          "_t22|xls|_cClassy|xls",
                          "_t23|zip|_cClassy|zip",
                          "_t-5|closedtbook|_cGuide|negative",
                          "_t0|closedtbook|_cGuide|zero",
                          "_t30|closedtbook|_cClasses|the root's key names it",
                      }));
    // The record buffers keep the last record of each section, whatever its kind.
    EXPECT_EQ(g.gClass.Name.substr(0, 6), "Classy");
    // The last object has kind 4 and JID 30, so the buffer holds it after the section has been
    // read.
    EXPECT_EQ(g.gObject.JID, 30);
}

TEST_F(Loader, class_keys_use_the_first_44_characters) {
    // With 43 letters in front, the next character is the 44th, the last one that can reach the
    // key.
    const std::string base43(43, 'k');
    HDBHeader h = emptyHeader();
    h.ClassFirst = 10, h.ClassLast = 11;
    h.ObjectFirst = 20, h.ObjectLast = 20;
    hdbpack::Image img;
    img.put(1, h);
    // The X is character 44 and stays in the key; the text after it shows only in the caption.
    img.put(10, HDBClass{3, base43 + "X and then some more"});
    // Character 44 is a blank: the key loses it, the caption keeps the inner blanks.
    img.put(11, HDBClass{3, base43 + " tail"});
    // The object names its class by the 44 characters of the key, which is enough to find the
    // class with the longer name.
    img.put(20, HDBObject{4, base43 + "X", "inside", 1});
    ASSERT_TRUE(load(img));
    EXPECT_EQ(tree(), (Strings{
                          rootLine(),
                          "_c" + base43 + "X|cfolder|_cClasses|" + base43 + "X and then some more",
                          "_c" + base43 + "|cfolder|_cClasses|" + base43 + " tail",
                          "_t1|closedtbook|_c" + base43 + "X|inside",
                      }));
}

TEST_F(Loader, keyword_list_and_table) {
    HDBHeader h = emptyHeader();
    // Six records with two of the wrong kind leave four keywords, hence a table of five slots with
    // the filler.
    h.KeywordFirst = 30, h.KeywordLast = 35;
    hdbpack::Image img;
    img.put(1, h);
    img.put(30, HDBKeyword{5, "alpha", 1});
    img.put(31, HDBKeyword{0, "skipped", 2});
    // The JID is kept as a signed 16-bit number in the table: 70000 - 65536 = 4464. The word is
    // cut to 14 characters there, while the list shows it whole without its trailing blanks.
    img.put(32, HDBKeyword{5, "a keyword longer than fourteen   ", 70000});
    img.put(33, HDBKeyword{5, "  lead", -1});
    img.put(34, HDBKeyword{6, "skipped too", 3});
    // 0x18000 is 98304; less 65536 that is 32768, one above the largest signed 16-bit value, so it
    // comes out as -32768.
    img.put(35, HDBKeyword{5, "wrap", 0x18000});
    ASSERT_TRUE(load(img));
    EXPECT_EQ(model.keywordItems,
              (Strings{"alpha", "a keyword longer than fourteen", "  lead", "wrap"}));
    ASSERT_EQ(g.gKeywords.size(), 5u);
    const std::vector<orb::state::KeywordEntry> want = {{"alpha         ", 1},
                                                        {"a keyword long", 4464},
                                                        {"  lead        ", -1},
                                                        {"wrap          ", -32768}};
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        // The list counts from 0 and the table from 1, so item k of the list is entry k + 1 of the
        // table.
        EXPECT_EQ(g.gKeywords[k + 1].Word, want[k].Word);
        EXPECT_EQ(g.gKeywords[k + 1].JID, want[k].JID);
    }
}

TEST_F(Loader, index_positions_are_consecutive_with_true_record_numbers) {
    HDBHeader h = emptyHeader();
    // A span of 4 covers five records, 40 to 44.
    h.IndexFirst = 40, h.IndexSpan = 4;
    hdbpack::Image img;
    img.put(1, h);
    img.put(40, HDBIndexEntry{1, 7, 0, 0, 0});
    // A first field of zero or below drops the entry, as here and in record 42. The JID plays no
    // part in that: the negative one in record 43 and the repeated 7 in record 44 both stay.
    img.put(41, HDBIndexEntry{0, 8, 0, 0, 0});
    img.put(42, HDBIndexEntry{-3, 9, 0, 0, 0});
    img.put(43, HDBIndexEntry{2, -7, 0, 0, 0});
    img.put(44, HDBIndexEntry{1, 7, 0, 0, 0});
    ASSERT_TRUE(load(img));
    EXPECT_EQ(g.gIndexCount, 3);
    EXPECT_EQ(g.gIndexJID, (std::vector<std::int32_t>{0, 7, -7, 7}));
    // Positions close up over the dropped entries, but each keeps the record number it came from:
    // position 2 is record 43, not 41. Slot 0 is a filler again.
    EXPECT_EQ(g.gIndexRecNo, (std::vector<std::int32_t>{0, 40, 43, 44}));
}

// Each row changes a good database in one way that makes it invalid.
TEST_F(Loader, rejects_invalid_files) {
    struct Case {
        const char* name;
        // Takes both the header and the image, since some faults lie in the bounds and others in
        // the records. Header changes reach the image only when the loop puts the header again.
        std::function<void(HDBHeader&, hdbpack::Image&)> spoil;
    };
    const std::string base44(44, 'c');
    // A non-empty section must start at record 1 or later and within the file. The good file ends
    // at record 40, so a start of 41 is already refused, whereas a section that starts inside and
    // merely ends beyond the file is accepted. Empty sections are not held to this: a file with a
    // header alone loads with firsts of 10.
    const std::vector<Case> cases = {
        {"class section at 0",
         [](HDBHeader& h, hdbpack::Image&) { h.ClassFirst = h.ClassLast = 0; }},
        {"object section from -1", [](HDBHeader& h, hdbpack::Image&) { h.ObjectFirst = -1; }},
        {"keyword section at 0", [](HDBHeader& h, hdbpack::Image&) { h.KeywordFirst = 0; }},
        {"index at 0", [](HDBHeader& h, hdbpack::Image&) { h.IndexFirst = 0, h.IndexSpan = 0; }},
        // None of such a section can be read; a text file read as a header has bounds like
        // these ("x:0:" read as a number).
        {"class section past the end",
         [](HDBHeader& h, hdbpack::Image&) { h.ClassFirst = 41, h.ClassLast = 50; }},
        {"index past the end",
         [](HDBHeader& h, hdbpack::Image&) { h.IndexFirst = 0x3A303A78, h.IndexSpan = 0; }},
        {"index near the top",
         [](HDBHeader& h, hdbpack::Image&) { h.IndexFirst = INT32_MAX - 1, h.IndexSpan = 1; }},
        {"class named Classes",
         [](HDBHeader&, hdbpack::Image& img) {
             // The key would be _cClasses, which the root node already has.
             img.put(12, HDBClass{3, "Classes"});
         }},
        {"classes equal in 44 characters",
         [&](HDBHeader&, hdbpack::Image& img) {
             // Both names shorten to the same 44 letters, so the two classes would share one key
             // although their captions differ.
             img.put(11, HDBClass{3, base44 + "one"});
             img.put(12, HDBClass{3, base44 + "two"});
         }},
        {"same class twice",
         [](HDBHeader&, hdbpack::Image& img) {
             // Trailing blanks are not part of the key, so this is _cMain again, the same as
             // record 10.
             img.put(12, HDBClass{3, "Main  "});
         }},
        {"two topics with one JID",
         [](HDBHeader&, hdbpack::Image& img) {
             img.put(22, HDBObject{4, "Main", "b", 1});
         }},
        {"topic and attached file with one JID",
         [](HDBHeader&, hdbpack::Image& img) {
             // Kind 134 takes a _t key just as a topic does, so it collides with the topic of JID
             // 1 in record 20.
             img.put(22, HDBObject{134, "Main", "b", 1});
         }},
        {"two notes with one JID",
         [](HDBHeader&, hdbpack::Image& img) {
             // JID 2 keeps these two clear of the topic in record 20; they collide with each other
             // as _n2.
             img.put(22, HDBObject{44, "Main", "a", 2});
             img.put(23, HDBObject{44, "Main", "b", 2});
         }},
        {"no whole header",
         [](HDBHeader&, hdbpack::Image& img) { img.resize(files::kRecordLength - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HDBHeader h = emptyHeader();
        // The class and object sections are wider than what is filled, leaving records 11, 12 and
        // 21 to 23 free for the cases to write into without touching the bounds.
        h.ClassFirst = 10, h.ClassLast = 12;
        h.ObjectFirst = 20, h.ObjectLast = 23;
        h.KeywordFirst = 30, h.KeywordLast = 30;
        h.IndexFirst = 40, h.IndexSpan = 0;
        hdbpack::Image img;
        img.put(1, h);
        img.put(10, HDBClass{3, "Main"});
        img.put(20, HDBObject{4, "Main", "a", 1});
        img.put(30, HDBKeyword{5, "word", 1});
        img.put(40, HDBIndexEntry{1, 1, 0, 0, 0});
        // Unchanged, the database is good.
        ASSERT_TRUE(load(img, "good.hdb"));
        c.spoil(h, img);
        // Putting the header into an image shorter than one record would make it whole again and
        // undo the case that cuts it short.
        if (img.bytes().size() >= files::kRecordLength) img.put(1, h);
        EXPECT_FALSE(load(img, "bad.hdb"));
    }
}

TEST_F(Loader, records_past_the_end_are_skipped) {
    HDBHeader h = emptyHeader();
    // The four sections overlap, as each runs on to the end of the file. The kind at the start of
    // a record keeps them apart: the class section also passes over the object, keyword and index
    // records and takes none of them.
    h.ClassFirst = 10, h.ClassLast = 500;
    h.ObjectFirst = 11, h.ObjectLast = 600;
    h.KeywordFirst = 12, h.KeywordLast = 700;
    h.IndexFirst = 13, h.IndexSpan = 1000;
    hdbpack::Image img;
    img.put(10, HDBClass{3, "Main"});
    img.put(11, HDBObject{4, "Main", "a", 1});
    img.put(12, HDBKeyword{5, "word", 1});
    img.put(13, HDBIndexEntry{1, 1, 0, 0, 0});
    img.put(14, HDBIndexEntry{1, 2, 0, 0, 0});
    // A partial record at the end is not wholly in the file: skipped like the rest.
    img.put(15, HDBIndexEntry{1, 3, 0, 0, 0});
    // Leaves 14 whole records and 20 bytes of the fifteenth.
    img.resize(14 * files::kRecordLength + 20);
    img.put(1, h);
    ASSERT_TRUE(load(img));
    EXPECT_EQ(tree(),
              (Strings{rootLine(), "_cMain|cfolder|_cClasses|Main", "_t1|closedtbook|_cMain|a"}));
    EXPECT_EQ(model.keywordItems, Strings{"word"});
    EXPECT_EQ(g.gIndexRecNo, (std::vector<std::int32_t>{0, 13, 14}));
    // The buffer holds record 14, the last whole one; a 3 here would mean the partial record had
    // been read.
    EXPECT_EQ(g.gIndexEntry.JID, 2);
}

// The bounds are clamped to the file, never walked; bench/load_bench.cpp measures that
// loading stays as quick as with an exact span.
TEST_F(Loader, huge_section_bounds_give_the_same_result) {
    struct Case {
        const char* name;
        std::int32_t first, span;
        std::vector<std::int32_t> recnos;
    };
    const std::vector<Case> cases = {
        {"exact", 40, 1, {0, 40, 41}},
        {"span two billion", 40, 2000000000, {0, 40, 41}},
        {"first plus span overflows", 40, INT32_MAX, {0, 40, 41}},
        {"negative span is empty", 40, INT32_MIN, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HDBHeader h = emptyHeader();
        // The class section runs to the end of the file too, over the index entries in 40 and 41,
        // which are not classes. That leaves the root and Main, the two nodes expected below.
        h.ClassFirst = 10, h.ClassLast = INT32_MAX;
        // The last row but one makes 40 + INT32_MAX, which does not fit in 32 bits, so the end of
        // the section has to be worked out in a wider type or clamped first.
        h.IndexFirst = c.first, h.IndexSpan = c.span;
        hdbpack::Image img;
        img.put(1, h);
        img.put(10, HDBClass{3, "Main"});
        img.put(40, HDBIndexEntry{1, 5, 0, 0, 0});
        img.put(41, HDBIndexEntry{1, 6, 0, 0, 0});
        ASSERT_TRUE(load(img));
        EXPECT_EQ(g.gIndexRecNo, c.recnos);
        EXPECT_EQ(model.nodes.size(), 2u);
    }
}

TEST_F(Loader, loading_twice_gives_the_same_result) {
    HDBHeader h = emptyHeader();
    h.ClassFirst = 10, h.ClassLast = 10;
    h.ObjectFirst = 20, h.ObjectLast = 21;
    h.KeywordFirst = 30, h.KeywordLast = 31;
    h.IndexFirst = 40, h.IndexSpan = 1;
    hdbpack::Image img;
    img.put(1, h);
    img.put(10, HDBClass{3, "Main"});
    img.put(20, HDBObject{4, "Main", "a", 1});
    img.put(21, HDBObject{44, "Main", "b", 2});
    img.put(30, HDBKeyword{5, "one", 1});
    img.put(31, HDBKeyword{5, "two", 2});
    img.put(40, HDBIndexEntry{1, 1, 0, 0, 0});
    img.put(41, HDBIndexEntry{1, 2, 0, 0, 0});
    ASSERT_TRUE(load(img));
    const Strings firstTree = tree();
    const Strings firstList = model.keywordItems;
    const auto firstJIDs = g.gIndexJID;
    const auto firstRecs = g.gIndexRecNo;
    // The second load writes the same file name again, so the file is closed before it is
    // overwritten.
    g.gDBFile.close();
    ASSERT_TRUE(load(img));
    EXPECT_EQ(tree(), firstTree);
    EXPECT_EQ(firstTree.size(), 4u);
    EXPECT_EQ(model.keywordItems, firstList);
    // Two keywords and the filler; a table that was appended to instead of rebuilt would be
    // larger.
    EXPECT_EQ(g.gKeywords.size(), 3u);
    EXPECT_EQ(g.gIndexJID, firstJIDs);
    EXPECT_EQ(g.gIndexRecNo, firstRecs);
    EXPECT_EQ(g.gIndexCount, 2);
}

// Objects of three classes in runs, keywords and index entries: the sections as several
// threads read them, a stretch each, end up as one thread reading them gives them.
hdbpack::Image threeClasses(const std::vector<std::int32_t>& jids) {
    HDBHeader h = emptyHeader();
    const auto n = static_cast<std::int32_t>(jids.size());
    h.ClassFirst = 10, h.ClassLast = 12;
    // The sections follow one another without gaps. For 61 JIDs the objects are records 20 to 80,
    // the keywords 81 to 141 and the index 142 to 202.
    h.ObjectFirst = 20, h.ObjectLast = 20 + n - 1;
    h.KeywordFirst = 20 + n, h.KeywordLast = 20 + 2 * n - 1;
    h.IndexFirst = 20 + 2 * n, h.IndexSpan = n - 1;
    hdbpack::Image img;
    img.put(1, h);
    for (const char* c : {"Alpha", "Beta", "Gamma"})
        img.put(10 + (c[0] == 'A' ? 0 : c[0] == 'B' ? 1 : 2), HDBClass{3, c});
    for (std::int32_t k = 0; k < n; ++k) {
        // Every seven objects fall into runs of three, two and two, so the class changes often,
        // both inside a thread's stretch and between stretches.
        const char* cls = k % 7 < 3 ? "Alpha" : k % 7 < 5 ? "Beta" : "Gamma";
        // Every fifth object is a note, the others are topics. Tests that repeat a JID depend on
        // this, as a topic and a note may share one.
        img.put(20 + k, HDBObject{std::int16_t(k % 5 == 4 ? 44 : 4), cls,
                                  "title " + std::to_string(k), jids[std::size_t(k)]});
        // Now and then a record of another kind, which the keyword list passes over.
        img.put(20 + n + k, HDBKeyword{std::int16_t(k % 9 == 8 ? 4 : 5),
                                       "word " + std::to_string(k), jids[std::size_t(k)]});
        img.put(20 + 2 * n + k, HDBIndexEntry{1, jids[std::size_t(k)], 0, 0, 0});
    }
    return img;
}

TEST_F(Loader, sections_read_by_several_threads_load_as_one_thread_reads_them) {
    std::vector<std::int32_t> jids(61);
    for (std::size_t k = 0; k < jids.size(); ++k)
        jids[k] = std::int32_t(k) * 3 + 1;
    const hdbpack::Image img = threeClasses(jids);
    // A million records per thread is far more than any section here holds, so one thread reads
    // each of them; the later load with 2 splits them up.
    ASSERT_TRUE(load(img, "one.hdb", 1000000));
    const Strings oneTree = tree(), oneList = model.keywordItems;
    const auto oneWords = g.gKeywords;
    // Copies, because the next load overwrites the buffers in the state.
    const auto oneObject = g.gObject;
    const auto oneKeyword = g.gKeyword;
    g.gDBFile.close();
    ASSERT_TRUE(load(img, "many.hdb", 2));
    const Strings manyTree = tree(); // the root is captioned with the other file's path
    ASSERT_EQ(manyTree.size(), oneTree.size());
    EXPECT_EQ(Strings(manyTree.begin() + 1, manyTree.end()),
              Strings(oneTree.begin() + 1, oneTree.end()));
    EXPECT_EQ(model.keywordItems, oneList);
    // Records 8, 17, 26, 35, 44 and 53 are the six of another kind among 0 to 60.
    EXPECT_EQ(oneList.size(), 61u - 6u); // every ninth record is no keyword
    ASSERT_EQ(g.gKeywords.size(), oneWords.size());
    for (std::size_t k = 0; k < oneWords.size(); ++k) {
        EXPECT_EQ(g.gKeywords[k].Word, oneWords[k].Word) << k;
        EXPECT_EQ(g.gKeywords[k].JID, oneWords[k].JID) << k;
    }
    EXPECT_EQ(g.gObject.Title, oneObject.Title); // the record buffers keep the last record
    EXPECT_EQ(g.gKeyword.Keyword, oneKeyword.Keyword);
}

// Keys that do not ascend are checked one against the other, across the threads' stretches.
TEST_F(Loader, a_key_repeated_far_from_its_first_is_refused_and_keys_out_of_order_are_not) {
    std::vector<std::int32_t> jids(40);
    for (std::size_t k = 0; k < jids.size(); ++k)
        jids[k] = 1000 - std::int32_t(k) * 7;
    EXPECT_TRUE(load(threeClasses(jids), "descending.hdb", 2));
    // The root, three classes and 40 objects.
    EXPECT_EQ(tree().size(), 44u);
    g.gDBFile.close();
    // Both become _t993. Object 1 is in Alpha and object 38 in Beta, which does not help, since
    // the key does not contain the class.
    jids[38] = jids[1]; // objects 1 and 38 are both topics
    EXPECT_FALSE(load(threeClasses(jids), "repeated.hdb", 2));
}

TEST_F(Loader, no_fixed_limit_on_keywords_and_index) {
    // More than a signed 16-bit number can count, so a 16-bit counter or position anywhere in the
    // loader would show up here.
    const std::int32_t n = 40000;
    HDBHeader h = emptyHeader();
    h.KeywordFirst = 10, h.KeywordLast = 10 + n - 1;
    h.IndexFirst = 10 + n, h.IndexSpan = n - 1;
    hdbpack::Image img;
    img.put(1, h);
    for (std::int32_t k = 0; k < n; ++k) {
        img.put(10 + k, HDBKeyword{5, "w" + std::to_string(k), k});
        img.put(10 + n + k, HDBIndexEntry{1, k, 0, 0, 0});
    }
    ASSERT_TRUE(load(img));
    ASSERT_EQ(model.keywordItems.size(), std::size_t(n));
    EXPECT_EQ(model.keywordItems.back(), "w39999");
    // The JID wraps to 16 bits as before, giving -25537, while the position n in the table does
    // not.
    EXPECT_EQ(g.gKeywords[n].JID, 39999 - 65536);
    EXPECT_EQ(g.gIndexCount, n);
    EXPECT_EQ(g.gIndexRecNo[n], 10 + 2 * n - 1);
}

} // namespace
