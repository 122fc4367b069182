// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <fstream>
#include <functional>

#include "hdb_fixture.h"
#include "tools/hdbpack/builder.h"
#include "viewer/hdb/topic.h"

using hdbtest::emptyHeader;

namespace {

// Runs GetTopic, StripTags and KillTempFiles against database images built by hdbpack and against
// real files on disk. A topic test builds and loads an image with loadObjects, may rewrite single
// records and load the image again, then calls show, which runs GetTopic for one JID. Results are
// read from the state g and from the texts that this recording editor collects. Both outlast a
// single show, so values of an earlier lookup stay until something overwrites them, and several
// tests count on that. The StripTags and KillTempFiles tests need no database.
struct RecordingEditor : orb::hdb::TopicEditor {
    void setTextRTF(const std::string& rtf) override { calls.push_back(rtf); }
    std::vector<std::string> calls;
};

// The image stays a member after loading so that a test can rewrite a record in it and pass it to
// load again.
class Topic : public hdbtest::HdbTest {
  protected:
    // Class "Main" with the given objects, every one indexed.
    bool loadObjects(const std::vector<hdbpack::ObjectDesc>& objects,
                     hdbpack::Layout* layout = nullptr) {
        hdbpack::Database db;
        db.classes = {"Main"};
        db.objects = objects;
        // A given layout receives the record numbers of each object's index entry, topic and text;
        // tests need them to patch one record.
        image = hdbpack::build(db, layout);
        return load(image);
    }
    // GetTopic takes the wanted JID from g, so it has to be set first. Nothing is returned: a test
    // tells a hit from a failure by what changed in g and in editor.calls.
    void show(std::int32_t jid) {
        g.gJID = jid;
        orb::hdb::GetTopic(g, editor);
    }
    hdbpack::Image image;
    RecordingEditor editor;
};

// The title follows from the JID, 12 giving "T12". The type stays at the default of ObjectDesc,
// which GetTopic treats as a page with kind "t".
hdbpack::ObjectDesc topic(std::int32_t jid, std::string text, std::string font = "Times",
                          std::int16_t size = 12) {
    hdbpack::ObjectDesc o;
    o.className = "Main";
    o.title = "T" + std::to_string(jid);
    o.jid = jid;
    o.content = std::move(text);
    o.fontName = std::move(font);
    o.fontSize = size;
    return o;
}

// Differs from a page only in its type, so it still carries Times 12; a note must not apply that
// font.
hdbpack::ObjectDesc note(std::int32_t jid, std::string text) {
    hdbpack::ObjectDesc o = topic(jid, std::move(text));
    o.type = orb::hdb::kind::Note;
    return o;
}

TEST_F(Topic, topic_sets_key_font_and_editor_text_without_trailing_blanks) {
    // The blanks are the point here: the editor and the font name get trimmed values, while
    // gTopicText keeps the three blanks after the text.
    ASSERT_TRUE(loadObjects({topic(12, "{\\rtf1 hello}   ", "  Courier ", 9)}));
    show(12);
    // The key is an underscore, the kind's letter and the JID, so page 12 gives "_t12" and note 7
    // gives "_n7".
    EXPECT_EQ(g.gCurrentKey, "_t12");
    EXPECT_EQ(g.gFontName, "Courier");
    EXPECT_EQ(g.gFontSize, 9);
    EXPECT_EQ(g.gTopicText, "{\\rtf1 hello}   ");
    EXPECT_EQ(editor.calls, std::vector<std::string>{"{\\rtf1 hello}"});
    EXPECT_EQ(g.gTopic.Kind, "t");
    EXPECT_EQ(g.gIndexEntry.JID, 12);
}

TEST_F(Topic, font_falls_back_to_arial_10) {
    struct Case {
        const char* name;
        std::string font;
        std::int16_t size;
        std::string wantFont;
        std::int32_t wantSize;
    };
    // Name and size fall back together: Times at size 6 becomes Arial 10 although the name is
    // good, and a blank name loses its valid size 14. The limit lies between 6 and 7.
    const std::vector<Case> cases = {
        {"size 6", "Times", 6, "Arial", 10},
        {"size 7 kept", "Times", 7, "Times", 7},
        {"negative size", "Times", -12, "Arial", 10},
        {"blank name", "      ", 14, "Arial", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hdbpack::Layout layout;
        ASSERT_TRUE(loadObjects({topic(3, "text")}, &layout));
        // The builder puts the header font in for an empty name, so set the record directly.
        orb::hdb::HDBTopic rec = orb::hdb::decodeTopic(image.at(layout.entries[0].topicRec));
        rec.FontName = c.font;
        rec.FontSize = c.size;
        // This changes only the image in memory; the second load is what brings the record into
        // the database that show reads.
        image.put(layout.entries[0].topicRec, rec);
        ASSERT_TRUE(load(image));
        show(3);
        EXPECT_EQ(g.gFontName, c.wantFont);
        EXPECT_EQ(g.gFontSize, c.wantSize);
    }
}

TEST_F(Topic, last_index_entry_wins) {
    hdbpack::ObjectDesc first = topic(5, "first text");
    hdbpack::ObjectDesc later = topic(6, "later text", "Georgia", 11);
    hdbpack::Layout layout;
    // Only the index entry is patched below. The second topic record keeps JID 6, so the lookup
    // must go by the JID of the index entry.
    ASSERT_TRUE(loadObjects({first, later}, &layout));
    // Give the second entry the first one's JID: JID 5 now has two entries.
    orb::hdb::HDBIndexEntry e = orb::hdb::decodeIndexEntry(image.at(layout.entries[1].indexRec));
    e.JID = 5;
    image.put(layout.entries[1].indexRec, e);
    ASSERT_TRUE(load(image));
    show(5);
    EXPECT_EQ(g.gTopicText, "later text");
    EXPECT_EQ(g.gFontName, "Georgia");
    // The record number tells the two entries apart, since both now carry JID 5.
    EXPECT_EQ(g.gIndexEntry.TopicRecNo, layout.entries[1].topicRec);
}

// JID 5 has three index entries; each row gives the entries' texts other places and shows
// which text GetTopic ends with.
TEST_F(Topic, many_entries_for_one_jid_read_only_the_text_that_stays) {
    struct Case {
        const char* name;
        // Index of the object whose text each of the three entries points at; -1 puts the
        // text outside the file.
        int texts[3];
        // After the database was opened, the file is cut to end after the first object's
        // text: the other texts are then gone, though the file was checked with them.
        bool cutAfterOpening;
        std::string want;
        std::int32_t wantTopicOfEntry; // whose topic record ends in gTopic
        std::size_t editorCalls;
    };
    // With {1, 2, 0} the entries point at "text 1", "text 2" and "text 0" in turn, so the last
    // entry leaves "text 0".
    const Case cases[] = {
        {"the last entry wins", {1, 2, 0}, false, "text 0", 2, 1},
        // Reading an earlier entry's text would fail here and end GetTopic with nothing.
        {"earlier entries' texts are never read", {1, 2, 0}, true, "text 0", 2, 1},
        // An entry whose text lies outside the file ends GetTopic there, with the text of
        // the entry before it and no page.
        {"a text outside the file ends it", {1, -1, 0}, false, "text 1", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hdbpack::Layout layout;
        ASSERT_TRUE(
            loadObjects({topic(5, "text 0"), topic(6, "text 1"), topic(7, "text 2")}, &layout));
        for (std::size_t e = 0; e < 3; ++e) {
            orb::hdb::HDBIndexEntry entry =
                orb::hdb::decodeIndexEntry(image.at(layout.entries[e].indexRec));
            entry.JID = 5;
            const int t = c.texts[e];
            entry.TextFirstRec = t < 0 ? static_cast<std::int32_t>(image.recordCount() + 9)
                                       : layout.entries[static_cast<std::size_t>(t)].textRec;
            // Each text, such as "text 0", is six bytes long, so one length fits whichever text an
            // entry points at.
            entry.TextLength = 6;
            image.put(layout.entries[e].indexRec, entry);
        }
        // The fixture is shared by all rows; without clearing, the text or calls of the row before
        // could satisfy this one.
        editor.calls.clear();
        g.gTopicText.clear();
        ASSERT_TRUE(load(image));
        if (c.cutAfterOpening)
            std::filesystem::resize_file(g.gDBPath, static_cast<std::uintmax_t>(files::RecordOffset(
                                                        layout.entries[1].textRec)));
        show(5);
        EXPECT_EQ(g.gTopicText, c.want);
        // In the last row the second entry is already in gIndexEntry when its text turns out to be
        // unreadable, while gTopicText still holds the first entry's text.
        EXPECT_EQ(g.gIndexEntry.TopicRecNo,
                  layout.entries[static_cast<std::size_t>(c.wantTopicOfEntry)].topicRec);
        EXPECT_EQ(editor.calls.size(), c.editorCalls);
    }
}

TEST_F(Topic, no_match_reuses_the_previous_topic_record_and_text) {
    ASSERT_TRUE(loadObjects({topic(12, "old text", "Times", 8), note(7, "a note")}));
    show(12);
    // Changed by hand to show that a miss sets the font again from the topic record still held in
    // g.
    g.gFontName = "changed";
    // JID 99 has no entry. The key takes the requested number, but kind, font and text come from
    // the last hit, and the editor receives the old text a second time.
    show(99);
    EXPECT_EQ(g.gTopicText, "old text");
    EXPECT_EQ(g.gCurrentKey, "_t99");
    EXPECT_EQ(g.gFontName, "Times");
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"old text", "old text"}));

    // After a note, a miss acts as a note again and leaves the editor alone.
    show(7);
    show(-4);
    EXPECT_EQ(g.gCurrentKey, "_n-4");
    EXPECT_EQ(g.gNoteText, "a note");
    EXPECT_EQ(editor.calls.size(), 2u);
}

TEST_F(Topic, note_sets_note_text_and_keeps_page_font) {
    ASSERT_TRUE(loadObjects({note(7, "plain note  ")}));
    g.gFontName = "Page";
    g.gFontSize = 11;
    show(7);
    EXPECT_EQ(g.gCurrentKey, "_n7");
    EXPECT_EQ(g.gNoteText, "plain note");
    // Only gNoteText is trimmed; gTopicText holds the bytes as read, for notes as for pages.
    EXPECT_EQ(g.gTopicText, "plain note  ");
    EXPECT_EQ(g.gFontName, "Page");
    EXPECT_EQ(g.gFontSize, 11);
    EXPECT_TRUE(editor.calls.empty());
}

TEST_F(Topic, other_kinds_only_load_the_bytes) {
    // The length 10 is given because the data holds a zero byte; without it the string would end
    // after "BM".
    hdbpack::ObjectDesc pic = topic(8, std::string("BM\0\x01 bytes", 10));
    pic.type = orb::hdb::kind::Picture;
    ASSERT_TRUE(loadObjects({pic}));
    g.gCurrentKey = "_t1";
    show(8);
    EXPECT_EQ(g.gTopicText, std::string("BM\0\x01 bytes", 10));
    EXPECT_EQ(g.gCurrentKey, "_t1");
    EXPECT_TRUE(editor.calls.empty());
}

// A broken entry ends GetTopic where it breaks; what it read before stays.
TEST_F(Topic, read_failures_end_silently) {
    struct Case {
        const char* name;
        // Applied to the second object's index entry before the image is loaded again.
        std::function<void(orb::hdb::HDBIndexEntry&)> spoil;
        bool entryRead, topicRead;
    };
    // GetTopic reads the index entry, then the topic record, then the text. The first four rows
    // break the text, so both records have arrived; the last breaks the topic record, so gTopic
    // still belongs to JID 1.
    const std::vector<Case> cases = {
        {"text length past the end", [](orb::hdb::HDBIndexEntry& e) { e.TextLength = 2000000000; },
         true, true},
        {"text start past the end", [](orb::hdb::HDBIndexEntry& e) { e.TextFirstRec = 1000000; },
         true, true},
        {"text start at 0", [](orb::hdb::HDBIndexEntry& e) { e.TextFirstRec = 0; }, true, true},
        {"negative length", [](orb::hdb::HDBIndexEntry& e) { e.TextLength = -1; }, true, true},
        {"topic record past the end", [](orb::hdb::HDBIndexEntry& e) { e.TopicRecNo = 1000000; },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hdbpack::Layout layout;
        ASSERT_TRUE(loadObjects({topic(1, "good"), topic(2, "spoilt", "Verdana", 9)}, &layout));
        orb::hdb::HDBIndexEntry e =
            orb::hdb::decodeIndexEntry(image.at(layout.entries[1].indexRec));
        c.spoil(e);
        image.put(layout.entries[1].indexRec, e);
        ASSERT_TRUE(load(image));
        editor.calls.clear();
        show(1);
        // Replaces the "_t1" left by the good topic, so that any write to the key by the failing
        // lookup would show.
        g.gCurrentKey = "before";
        show(2);
        EXPECT_EQ(g.gTopicText, "good");
        EXPECT_EQ(g.gCurrentKey, "before");
        EXPECT_EQ(editor.calls.size(), 1u);
        EXPECT_EQ(g.gIndexEntry.JID == 2, c.entryRead);
        EXPECT_EQ(g.gTopic.JID == 2, c.topicRead);
    }
}

TEST_F(Topic, text_may_end_exactly_at_the_end_of_the_file) {
    ASSERT_TRUE(loadObjects({topic(1, "ends mid-record")}));
    // Makes sure the image really ends inside a record. The 15 bytes of text must be accepted
    // although the last record is not full.
    ASSERT_NE(image.bytes().size() % files::kRecordLength, 0u);
    show(1);
    EXPECT_EQ(g.gTopicText, "ends mid-record");
}

TEST_F(Topic, closed_database_changes_nothing) {
    ASSERT_TRUE(loadObjects({topic(1, "text")}));
    // Closed after a successful load, so the index data is there and only the open file is
    // lacking.
    g.gDBFile.close();
    g.gTopicText = "kept";
    show(1);
    EXPECT_EQ(g.gTopicText, "kept");
    EXPECT_EQ(g.gCurrentKey, "");
    EXPECT_TRUE(editor.calls.empty());
}

TEST(StripTags, removes_tags_and_keeps_jump_captions) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A tag runs from "<" to the next ">", so "<<b>>" leaves one ">", and an unclosed "<" stays as
    // text. Jump tags leave their caption up to the first comma, which has to lie inside the tag:
    // "<jt=Comma later>a,b" gives just "a,b".
    const std::vector<Case> cases = {
        {"a<b>c<jt=Next page,12>d", "acNext paged"},
        {"x<jt=NoComma>y", "xy"},
        {"x<qv", "x<qv"},
        {"no tags at all", "no tags at all"},
        {"", ""},
        {"a>b", "a>b"},
        {"<JT=Upper,3>", "Upper"},
        {"<jn=Note one,4><jt=Two,5>", "Note oneTwo"},
        {"<jt=,5>", ""},
        {"<j,x>", ""},
        {"<jt=a,b,c>", "a"},
        {"<jt=Comma later>a,b", "a,b"},
        {"a<b>c<d", "ac<d"},
        {"<<b>>", ">"},
        {"<j>", ""},
        {"end<", "end<"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(orb::hdb::StripTags(std::string_view(c.in)), c.out);
    }
    orb::state::ViewerState g;
    g.gTopicText = "a<b>c<jt=Next page,12>d";
    // This overload rewrites gTopicText in place.
    orb::hdb::StripTags(g);
    EXPECT_EQ(g.gTopicText, "acNext paged");
}

// Each tag without a comma must not search the rest of the text for one; the time it takes is
// measured in bench/hostile_bench.cpp.
TEST(StripTags, many_jump_tags_without_commas) {
    std::string text;
    for (int k = 0; k < 200000; ++k)
        text += "<jt>";
    // The only comma follows the last tag, so it belongs to none and remains as plain text.
    text += ",";
    EXPECT_EQ(orb::hdb::StripTags(std::string_view(text)), ",");
}

TEST(KillTempFiles, removes_orb_and_two_characters_only) {
    testsupport::ScratchDir dir{"hdbtest-"};
    // A match is "orb", exactly two characters, then either the end of the name or a dot with
    // anything after it, even nothing.
    const std::vector<std::string> gone = {"orb07.bmp", "orb59", "orb12.tmp", "orbab.x.y",
                                           "orb00."};
    // These miss by one detail each, such as three characters, one character, a letter in front or
    // capitals. The file system must tell case apart, as orb07.bmp and ORB07.bmp both exist here.
    const std::vector<std::string> kept = {"orb123.tmp", "other.tmp", "orb1",
                                           "orb1.tmp",   "xorb07",    "ORB07.bmp"};
    for (const auto& n : gone)
        std::ofstream(dir.path() + n) << "x";
    for (const auto& n : kept)
        std::ofstream(dir.path() + n) << "x";
    // The name fits the pattern, but a directory must be left alone.
    std::filesystem::create_directory(dir.path() + "orb44");
    orb::state::ViewerState g;
    g.gTmpDir = dir.path();
    orb::hdb::KillTempFiles(g);
    for (const auto& n : gone)
        EXPECT_FALSE(std::filesystem::exists(dir.path() + n)) << n;
    for (const auto& n : kept)
        EXPECT_TRUE(std::filesystem::exists(dir.path() + n)) << n;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "orb44"));
}

} // namespace
