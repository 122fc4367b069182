// SPDX-License-Identifier: GPL-3.0-or-later
// The packer's layouts, read back by the viewer's own loader and text access.
#include <gtest/gtest.h>

#include "platform/text/vbstring.h"
#include "scratch.h"
#include "tools/hdbpack/builder.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/topic.h"

namespace {

using files::kRecordLength;
using hdbpack::Database;
using hdbpack::Image;
using hdbpack::KeywordDesc;
using hdbpack::ObjectDesc;
namespace kind = orb::hdb::kind;

// GetTopic hands RTF to an editor through this interface. The call count lets a test prove that an
// object left the editor alone, which the picture case checks with a count of 0.
struct RecordingEditor : orb::hdb::TopicEditor {
    std::string rtf;
    int calls = 0;
    void setTextRTF(const std::string& s) override {
        rtf = s;
        ++calls;
    }
};

// Bundles what a loaded database needs to be questioned afterwards: g keeps the open file and the
// globals that GetTopic reads and changes, model holds the tree and the keyword list. ok starts
// false, so a load that stops early counts as a failed one.
struct Opened {
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
    bool ok = false;
};

// Returns void and fills `o` because gtest's ASSERT macros can only be used in functions without a
// result. A failed ASSERT leaves this function but not the calling test, so callers that go on to
// use the model check o.ok with an ASSERT of their own.
void load(const Image& img, const testutil::ScratchDir& dir, Opened& o) {
    std::string path = dir.file("db.hdb");
    ASSERT_TRUE(img.write(path));
    ASSERT_TRUE(o.g.gDBFile.open(path));
    // The expected tree has this path as the caption of its root node.
    o.g.gDBPath = path;
    o.ok = orb::hdb::loadDatabase(o.g, o.model);
}

// The values are picked for their edge cases, and the tests rely on them by position. JID 1
// belongs to both a topic and a note, the note's 130 bytes need two records, the picture holds a
// zero byte (hence the explicit length 5), and the last topic has no text.
Database sample() {
    Database db;
    db.fontName = "Verdana";
    db.fontSize = 11;
    db.info = {"first", "second", "third"};
    db.classes = {"Alpha", "Beta"};
    // A text that ends mid-record, so the next text must start on the next record.
    db.objects = {
        hdbpack::makeObject(kind::Topic, "Alpha", "Intro", 1, "{\\rtf1 intro}", "Times", 14),
        hdbpack::makeObject(kind::Note, "Alpha", "A note", 1, std::string(130, 'n')),
        hdbpack::makeObject(kind::Picture, "Beta", "Logo", 7, std::string("BM\0\1\2", 5)),
        hdbpack::makeObject(kind::Archive, "Beta", "Sources", 8, "PK"),
        hdbpack::makeObject(kind::Topic, "Beta", "Empty", 9, ""),
    };
    // Index 3 is the archive. It still gets a tree node, but no index entry, so five objects give
    // an index of four.
    db.objects[3].indexed = false;
    // The two spellings of "apple" compare equal once trimmed and lower-cased, so they show
    // whether ties keep their order. 70000 does not fit in 16 bits: 70000 - 65536 leaves 4464.
    db.keywords = {{"zebra", 1}, {"Apple", 7}, {"  apple", 1}, {"mango", 70000}};
    return db;
}

TEST(HdbPackBuild, LoadsBackAsTreeKeywordsAndIndex) {
    testutil::ScratchDir dir;
    hdbpack::Layout layout;
    // The layout reports the record numbers the packer chose, so the test can compare them with
    // what the loader found instead of fixing them by hand.
    Image img = hdbpack::build(sample(), &layout);
    Opened o;
    load(img, dir, o);
    ASSERT_TRUE(o.ok);

    std::vector<std::vector<std::string>> nodes;
    for (const auto& n : o.model.nodes)
        nodes.push_back({n.Key, n.Icon, n.ParentKey, n.Caption});
    // The root comes first, then the classes, then the objects in their given order, so each
    // parent key names an earlier node. The archive shares the "_t" prefix with topics and differs
    // only by its icon.
    std::vector<std::vector<std::string>> expected{
        {"_cClasses", "hdb", "", dir.file("db.hdb")}, {"_cAlpha", "cfolder", "_cClasses", "Alpha"},
        {"_cBeta", "cfolder", "_cClasses", "Beta"},   {"_t1", "closedtbook", "_cAlpha", "Intro"},
        {"_n1", "closednbook", "_cAlpha", "A note"},  {"_b7", "bmp", "_cBeta", "Logo"},
        {"_t8", "zip", "_cBeta", "Sources"},          {"_t9", "closedtbook", "_cBeta", "Empty"},
    };
    EXPECT_EQ(nodes, expected);

    // Sorted by the lower-cased, trimmed key; the two "apple" stay in their given order.
    EXPECT_EQ(o.model.keywordItems,
              (std::vector<std::string>{"Apple", "  apple", "mango", "zebra"}));
    // Four keywords make five elements because this array counts from 1: mango is gKeywords[3],
    // while in keywordItems, counted from 0, it is item 2.
    ASSERT_EQ(o.g.gKeywords.size(), 5u);
    EXPECT_EQ(o.g.gKeywords[3].JID, 4464); // 70000 keeps its low 16 bits

    // Every object but the unindexed archive has an entry, in object order.
    ASSERT_EQ(o.g.gIndexCount, 4);
    // Element 0 is skipped, since index entries count from 1 too.
    EXPECT_EQ(std::vector<std::int32_t>(o.g.gIndexJID.begin() + 1, o.g.gIndexJID.end()),
              (std::vector<std::int32_t>{1, 1, 7, 9}));
    // The loader's arrays start at 1 and layout.entries at 0, hence the i - 1.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(o.g.gIndexRecNo[i], layout.entries[i - 1].indexRec);
    EXPECT_EQ(o.g.gFontName, "Verdana");
    EXPECT_EQ(o.g.gFontSize, 11);

    // Records count from 1. The header is record 1 and five blank ones follow, so the info lines
    // take records 7, 8 and 9, and the second is in 8.
    files::Record r;
    ASSERT_TRUE(o.g.gDBFile.read(8, r));
    EXPECT_EQ(text::Trim(orb::hdb::decodeInfoLine(r).Text), "second");
    // The note's text runs past its record: the picture's starts on the record after.
    EXPECT_EQ(layout.entries[2].textRec, layout.entries[1].textRec + 2);
}

TEST(HdbPackBuild, StoredTextsAndTopicRecordsReadBack) {
    testutil::ScratchDir dir;
    Database db = sample();
    Opened o;
    load(hdbpack::build(db), dir, o);
    ASSERT_TRUE(o.ok);
    RecordingEditor editor;

    // This case has to come first. The three lookups share one state, and a picture leaves the
    // current key as it was, so the empty key expected below holds only while no topic or note has
    // been shown.
    o.g.gJID = 7; // the picture: bytes only, no key or font change
    orb::hdb::GetTopic(o.g, editor);
    // Compared as whole strings with their lengths, so the bytes after the picture's zero byte
    // count as well.
    EXPECT_EQ(o.g.gTopicText, db.objects[2].content);
    EXPECT_EQ(o.g.gTopic.Kind, "b");
    EXPECT_EQ(text::RTrim(o.g.gTopic.Title), "Logo");
    EXPECT_EQ(editor.calls, 0);
    EXPECT_EQ(o.g.gCurrentKey, "");

    o.g.gJID = 9; // an empty topic in the header font
    orb::hdb::GetTopic(o.g, editor);
    EXPECT_EQ(o.g.gTopicText, "");
    EXPECT_EQ(o.g.gCurrentKey, "_t9");
    EXPECT_EQ(o.g.gFontName, "Verdana");
    EXPECT_EQ(o.g.gFontSize, 11);

    // JID 1 has a topic and then a note entry; the later entry wins.
    o.g.gJID = 1;
    orb::hdb::GetTopic(o.g, editor);
    // The key's prefix tells which entry won: "_n" for the note, where the topic would have given
    // "_t1". A note's text arrives in gNoteText, not in gTopicText.
    EXPECT_EQ(o.g.gCurrentKey, "_n1");
    EXPECT_EQ(o.g.gNoteText, db.objects[1].content);
}

TEST(HdbPackBuild, EmptyDatabaseWritesEmptySections) {
    testutil::ScratchDir dir;
    Opened o;
    load(hdbpack::build(Database{}), dir, o);
    ASSERT_TRUE(o.ok);
    // Only the root node is left.
    EXPECT_EQ(o.model.nodes.size(), 1u);
    EXPECT_TRUE(o.model.keywordItems.empty());
    EXPECT_EQ(o.g.gIndexCount, 0);
    // An empty section is written with its first record above its last, so a walk from first to
    // last does nothing. The index marks the same with a span of -1, not 0.
    EXPECT_GT(o.g.gHeader.ClassFirst, o.g.gHeader.ClassLast);
    EXPECT_EQ(o.g.gHeader.IndexSpan, -1);
}

TEST(HdbPackSort, KeywordOrderIsTheSearchOrder) {
    // In the row on 14 characters, the words ending in Z and A agree in their first 14 and so tie,
    // keeping Z before A as given; a comparison of the full words would swap them. The 13-letter
    // word is a prefix of both and goes first.
    struct Row {
        const char* name;
        std::vector<std::string> in, out;
    } rows[] = {
        {"case is ignored, ties keep their order", {"b", "B", "a", "A"}, {"a", "A", "b", "B"}},
        {"leading blanks do not count", {"  zz", "m", " a"}, {" a", "m", "  zz"}},
        {"only 14 characters count",
         {"abcdefghijklmnZ", "abcdefghijklmnA", "abcdefghijklm"},
         {"abcdefghijklm", "abcdefghijklmnZ", "abcdefghijklmnA"}},
        // Character codes compare unsigned: e-acute (0xE9) sorts after z.
        {"codes above 127 sort last", {"\xE9t\xE9", "zoo", "apple"}, {"apple", "zoo", "\xE9t\xE9"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<KeywordDesc> in;
        // All JIDs are 0, so only the words can decide the order.
        for (const auto& w : row.in)
            in.push_back({w, 0});
        std::vector<std::string> got;
        for (const auto& k : hdbpack::sortKeywords(in))
            got.push_back(k.word);
        EXPECT_EQ(got, row.out);
    }
}

TEST(HdbPackImage, PlacesAnyRecordAnywhere) {
    Image img;
    orb::hdb::HDBClass c{2, "wrong kind"};
    // Putting record 5 into an empty image grows it to five whole records. Record n starts at byte
    // (n - 1) * kRecordLength, so the type byte is found at 4 * kRecordLength.
    img.put(5, c);
    EXPECT_EQ(img.recordCount(), 5);
    EXPECT_EQ(img.bytes().size(), 5 * kRecordLength);
    EXPECT_EQ(img.bytes()[4 * kRecordLength], 2);
    // Encoding a struct over existing bytes keeps the bytes of fields it does not carry.
    img.at(5)[100] = 0x5A;
    img.put(5, orb::hdb::HDBClass{3, "x"});
    EXPECT_EQ(img.at(5)[100], 0x5A);
    EXPECT_EQ(orb::hdb::decodeClass(img.at(5)).RecordType, 3);

    std::int32_t a = img.appendText("abc");
    EXPECT_EQ(a, 6);
    EXPECT_EQ(img.bytes().size(), 5 * kRecordLength + 3); // ends mid-record
    // The image ended three bytes into record 6, so the append first fills that record up and
    // starts the new text in record 7.
    std::int32_t b = img.appendText("def");
    EXPECT_EQ(b, 7);
    EXPECT_EQ(img.bytes().substr(5 * kRecordLength, 3), "abc");
    // Taken to the end of the image, so this also shows that nothing is added after the last text.
    EXPECT_EQ(img.bytes().substr(6 * kRecordLength), "def");
    // The size is in bytes. A hundred bytes are less than one record, and a partly filled record
    // still counts.
    img.resize(100);
    EXPECT_EQ(img.recordCount(), 1);
}

// The malformed files the loader must reject are a few lines with the image.
TEST(HdbPackImage, MalformedFilesAreEasyToMake) {
    testutil::ScratchDir dir;
    struct Row {
        const char* name;
        // The patches capture nothing, so they convert to plain function pointers.
        void (*patch)(Image&);
        bool valid;
    } rows[] = {
        {"untouched", [](Image&) {}, true},
        {"class section at record 0",
         [](Image& img) {
             auto h = orb::hdb::decodeHeader(img.at(1));
             h.ClassFirst = h.ClassLast = 0;
             img.put(1, h);
         },
         false},
        {"file cut inside the header", [](Image& img) { img.resize(60); }, false},
        {"object of the same key twice",
         [](Image& img) {
             auto h = orb::hdb::decodeHeader(img.at(1));
             // Writes the first object's record over the second, which gives two topics with JID 1
             // and thus the same tree key.
             img.put(h.ObjectFirst + 1, orb::hdb::decodeObject(img.at(h.ObjectFirst)));
         },
         false},
    };
    Database db;
    db.classes = {"C"};
    db.objects = {hdbpack::makeObject(kind::Topic, "C", "one", 1, "x"),
                  hdbpack::makeObject(kind::Topic, "C", "two", 2, "y")};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, so that one patch cannot spill into the next. The untouched row
        // shows that the database itself loads and that a refusal comes from the patch.
        Image img = hdbpack::build(db);
        row.patch(img);
        Opened o;
        load(img, dir, o);
        EXPECT_EQ(o.ok, row.valid);
    }
}

} // namespace
