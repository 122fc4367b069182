// SPDX-License-Identifier: GPL-3.0-or-later
// The manifest reader and the hdbpack command.
#include <gtest/gtest.h>

#include <functional>

#include "orb_version.h"
#include "platform/rtf/rtf.h"
#include "scratch.h"
#include "tools/hdbpack/manifest.h"
#include "viewer/hdb/loader.h"

namespace {

using hdbpack::ManifestError;
using hdbpack::readManifest;
namespace kind = orb::hdb::kind;

// One manifest covers each part the reader knows, and the numbered checks follow the order of its
// "objects" list. Text goes in as UTF-8 or JSON escapes and is expected back as single bytes of
// code page 1252, while attached files must come back byte for byte. JID 3 appears twice here, on
// a topic and on a note, and is accepted because the kinds differ.
TEST(HdbPackManifest, ReadsEveryPart) {
    testutil::ScratchDir dir;
    // On disk the é is the two UTF-8 bytes C3 A9; the topic read back below must hold the one byte
    // E9 in its place.
    dir.write("topics/a.orb", "<b>Caf\xC3\xA9<b>\nsecond line\n");
    dir.write("b.rtf", "{\\rtf1 as is}");
    // The length is given because the bytes include a zero: built from the literal alone, the
    // string would end after "BM".
    dir.write("pic.bmp", std::string("BM\0\xFF", 4));
    // A bare line feed, a CR LF pair and a last line without an ending. The note must come out
    // with CR LF at both breaks, with the existing pair not doubled and no ending added after
    // "three".
    dir.write("n.txt", "one\ntwo\r\nthree");
    auto db = readManifest(R"({
      "font": {"name": "Tahoma", "size": 9},
      "info": ["\u00c0 propos", "two"],
      "classes": ["K\u00e4se", "Other"],
      "objects": [
        {"type": "topic", "class": "K\u00e4se", "title": "Caf\u00e9", "jid": 3, "file": "topics/a.orb",
         "font": {"name": "Courier New", "size": 12}},
        {"type": "topic", "class": "Other", "title": "Raw", "jid": 4, "file": "b.rtf"},
        {"type": "topic", "class": "Other", "title": "Inline", "jid": 5, "text": "hi"},
        {"type": "note", "class": "Other", "title": "N", "jid": 3, "file": "n.txt", "index": false},
        {"type": "picture", "class": "Other", "title": "P", "jid": 6, "file": "pic.bmp"},
        {"type": 129, "class": "Other", "title": "Bin", "jid": -2, "text": "\u00e9"},
        {"type": "archive", "class": "Other", "title": "Z", "jid": 7, "file": "pic.bmp"}
      ],
      "keywords": [{"word": "b", "jid": 3}, {"word": "A", "jid": 4}]
    })",
                           dir.file(""));
    EXPECT_EQ(db.fontName, "Tahoma");
    EXPECT_EQ(db.fontSize, 9);
    EXPECT_EQ(db.info[0], "\xC0 propos");
    // The manifest gives two info lines; the third can still be indexed and reads as empty.
    EXPECT_EQ(db.info[2], "");
    EXPECT_EQ(db.classes, (std::vector<std::string>{"K\xE4se", "Other"}));
    // This stops the test on a wrong count, since the checks below index the list up to 6.
    ASSERT_EQ(db.objects.size(), 7u);

    const auto& a = db.objects[0];
    EXPECT_EQ(a.type, kind::Topic);
    EXPECT_EQ(a.className, "K\xE4se");
    EXPECT_EQ(a.title, "Caf\xE9");
    EXPECT_EQ(a.fontName, "Courier New");
    EXPECT_EQ(a.fontSize, 12);
    // Tag text is wrapped into RTF in the topic's font and converted to the stored code page.
    ASSERT_TRUE(rtf::isRtf(a.content));
    auto doc = rtf::read(a.content);
    EXPECT_EQ(doc.text, "<b>Caf\xE9<b>\r\nsecond line\r\n");
    ASSERT_FALSE(doc.runs.empty());
    EXPECT_EQ(doc.runs[0].fontName, "Courier New");
    // RTF counts font sizes in half points, so the topic's own size of 12 becomes 24. The header's
    // 9 would have given 18.
    EXPECT_EQ(doc.runs[0].halfPoints, 24);

    // A topic file that already is RTF is stored unchanged; wrapping it again would put its
    // control words on the page as text.
    EXPECT_EQ(db.objects[1].content, "{\\rtf1 as is}");
    EXPECT_EQ(rtf::read(db.objects[2].content).runs.at(0).fontName, "Tahoma"); // header font
    EXPECT_EQ(db.objects[3].content, "one\r\ntwo\r\nthree");
    // Objects are indexed unless they say otherwise; this note opted out with "index": false.
    EXPECT_FALSE(db.objects[3].indexed);
    EXPECT_EQ(db.objects[4].content, std::string("BM\0\xFF", 4)); // files stay bytes
    // The type was written as the number 129 rather than as a word. The same object shows that a
    // negative JID is allowed and that inline text of a binary is converted to the code page
    // without being wrapped into RTF.
    EXPECT_EQ(db.objects[5].type, kind::Binary);
    EXPECT_EQ(db.objects[5].jid, -2);
    EXPECT_EQ(db.objects[5].content, "\xE9");
    EXPECT_EQ(db.objects[6].type, kind::Archive);
    EXPECT_EQ(db.keywords.size(), 2u);
}

// A text as long as its field is kept whole, one character more is refused; the field counts
// stored characters, so a UTF-8 "\u00e9" of two bytes takes one place.
TEST(HdbPackManifest, TextsThatExactlyFillTheirFieldsAreKept) {
    testutil::ScratchDir dir;
    // Each row pairs a builder, which puts a given text into one field of an otherwise valid
    // manifest, with a getter that fetches the stored value. A new limited field needs only a new
    // row.
    const struct {
        const char* field;
        // The largest number of stored characters the field accepts, not the number of UTF-8 bytes
        // in the manifest.
        std::size_t width;
        std::function<std::string(const std::string&)> manifest;
        std::function<std::string(const hdbpack::Database&)> stored;
    } rows[] = {
        {"font name", 16,
         [](const std::string& t) { return R"({"font": {"name": ")" + t + "\"}}"; },
         [](const hdbpack::Database& db) { return db.fontName; }},
        {"info line", 126, [](const std::string& t) { return R"({"info": [")" + t + "\"]}"; },
         [](const hdbpack::Database& db) { return db.info[0]; }},
        {"class name", 80, [](const std::string& t) { return R"({"classes": [")" + t + "\"]}"; },
         [](const hdbpack::Database& db) { return db.classes.at(0); }},
        {"title", 78,
         [](const std::string& t) {
             // The other fields are filled in and class C is declared so that the title's length
             // is the only possible reason for a refusal.
             return R"({"classes": ["C"], "objects": [{"type": "note", "class": "C", "jid": 1,
                        "text": "", "title": ")" +
                    t + "\"}]}";
         },
         [](const hdbpack::Database& db) { return db.objects.at(0).title; }},
        {"keyword", 110,
         [](const std::string& t) {
             return R"({"keywords": [{"word": ")" + t + "\", \"jid\": 1}]}";
         },
         [](const hdbpack::Database& db) { return db.keywords.at(0).word; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.field);
        // For the font name this is 15 times x and an é: 17 bytes in UTF-8 but 16 once stored, so
        // a limit checked before conversion would wrongly refuse it.
        const std::string full = std::string(r.width - 1, 'x') + "\u00e9";
        const hdbpack::Database db = readManifest(r.manifest(full), dir.file(""));
        EXPECT_EQ(r.stored(db), std::string(r.width - 1, 'x') + "\xE9");
        // The extra y makes one stored character too many, 17 for the font name. It must raise an
        // error and not be cut off silently.
        EXPECT_THROW(readManifest(r.manifest(full + "y"), dir.file("")), ManifestError);
    }
}

// A top-level "index" list overrides the flags of the single objects. It selects by JID and not by
// object, so 2 brings in both the topic b, despite its "index": false, and the note c, while a
// drops out although it never opted out.
TEST(HdbPackManifest, TopLevelIndexChoosesTheEntries) {
    auto db = readManifest(R"({"classes": ["C"], "objects": [
        {"type": "topic", "class": "C", "title": "a", "jid": 1, "text": ""},
        {"type": "topic", "class": "C", "title": "b", "jid": 2, "text": "", "index": false},
        {"type": "note", "class": "C", "title": "c", "jid": 2, "text": ""}],
      "index": [2]})",
                           ".");
    EXPECT_FALSE(db.objects[0].indexed);
    EXPECT_TRUE(db.objects[1].indexed);
    EXPECT_TRUE(db.objects[2].indexed);
}

// Each row holds a manifest with one fault and a part of the message it must cause. Messages are
// matched as substrings, so a row may stop at the place, as "objects[0].title:" does, and leave
// the rest of the wording free.
TEST(HdbPackManifest, ErrorsNameThePlace) {
    testutil::ScratchDir dir;
    const std::string cls = R"("classes": ["C"], )";
    // Wraps the given fields into the sole object of a manifest that declares class C, which is
    // why faults in these rows are reported at objects[0].
    auto obj = [&](const std::string& fields) {
        return "{" + cls + R"("objects": [{)" + fields + "}]}";
    };
    // Several rows sit just past a limit: 79 characters for a title that holds 78, and 4294967296,
    // one more than 32 bits can count. The two long class names differ only in their 45th
    // character, and the second is blamed. In "same key twice" a topic and a web page collide on
    // JID 1, so these two types share their keys, unlike a topic and a note.
    struct Row {
        const char* name;
        std::string json, message;
    } rows[] = {
        {"not JSON", "{", "not valid JSON"},
        {"not an object", "[]", "must be a JSON object"},
        {"unknown top key", R"({"colour": 1})", "unknown key \"colour\""},
        {"font size not a number", R"({"font": {"name": "A", "size": "ten"}})",
         "font.size: expected an integer"},
        {"four info lines", R"({"info": ["a","b","c","d"]})", "info: at most three lines"},
        {"class Classes", R"({"classes": ["Classes"]})",
         "classes[0]: a class cannot be named \"Classes\""},
        {"classes alike in 44 characters",
         R"({"classes": [")" + std::string(44, 'x') + "1\", \"" + std::string(44, 'x') + "2\"]}",
         "classes[1]:"},
        {"unknown type",
         obj(R"("type": "movie", "class": "C", "title": "t", "jid": 1, "text": "")"),
         "objects[0].type: unknown type \"movie\""},
        {"missing jid", obj(R"("type": "topic", "class": "C", "title": "t", "text": "")"),
         "objects[0]: \"jid\" is missing"},
        {"unknown class",
         obj(R"("type": "topic", "class": "D", "title": "t", "jid": 1, "text": "")"),
         "objects[0].class: \"D\" is not one of the classes"},
        {"title too long",
         obj(R"("type": "topic", "class": "C", "jid": 1, "text": "", "title": ")" +
             std::string(79, 't') + "\""),
         "objects[0].title:"},
        {"jid out of range",
         obj(R"("type": "topic", "class": "C", "title": "t", "jid": 4294967296, "text": "")"),
         "objects[0].jid:"},
        {"no content", obj(R"("type": "topic", "class": "C", "title": "t", "jid": 1)"),
         "needs \"file\" or \"text\""},
        {"missing file",
         obj(R"("type": "pdf", "class": "C", "title": "t", "jid": 1, "file": "nope.pdf")"),
         "objects[0].file: cannot read"},
        {"raw inline text",
         obj(R"("type": "note", "class": "C", "title": "t", "jid": 1, "text": "", "raw": true)"),
         "objects[0].raw: only a file is stored as it is"},
        {"kind of two characters",
         obj(R"("type": "note", "class": "C", "title": "t", "jid": 1, "text": "", "kind": "nn")"),
         "objects[0].kind:"},
        {"same key twice", "{" + cls + R"("objects": [
            {"type": "topic", "class": "C", "title": "a", "jid": 1, "text": ""},
            {"type": "web", "class": "C", "title": "b", "jid": 1, "text": ""}]})",
         "objects[1].jid: JID 1 is already used"},
        {"blank keyword", R"({"keywords": [{"word": "  ", "jid": 1}]})",
         "keywords[0].word: a keyword cannot be blank"},
        {"index names no object", R"({"index": [5]})", "index[0]: no object has JID 5"},
        // What code page 1252 cannot hold is refused instead of stored as "?".
        {"title outside the code page",
         obj(R"("type": "topic", "class": "C", "jid": 1, "text": "", "title": "Tea 茶")"),
         "objects[0].title: \"Tea \xE8\x8C\xB6\": \"\xE8\x8C\xB6\" (U+8336) cannot be stored in "
         "code page 1252"},
        {"inline note outside the code page",
         obj(R"("type": "note", "class": "C", "title": "t", "jid": 1, "text": "one\ntwo →")"),
         "objects[0].text: line 2, byte 5: \"\xE2\x86\x92\" (U+2192) cannot be stored"},
        {"topic file outside the code page",
         obj(R"("type": "topic", "class": "C", "title": "t", "jid": 1, "file": "arrow.orb")"),
         "objects[0].file: " + dir.file("arrow.orb") +
             ", line 3, byte 6: \"\xE2\x86\x92\" (U+2192) cannot be stored in code page 1252"},
        {"topic file not in UTF-8",
         obj(R"("type": "topic", "class": "C", "title": "t", "jid": 1, "file": "latin1.orb")"),
         "objects[0].file: " + dir.file("latin1.orb") +
             ", line 1, byte 4: 0xE9 does not begin a well-formed UTF-8 character"},
        // A slash written in two bytes is no slash: stored, it would be one.
        {"topic file with an overlong form",
         obj(R"("type": "topic", "class": "C", "title": "t", "jid": 1, "file": "overlong.orb")"),
         "objects[0].file: " + dir.file("overlong.orb") +
             ", line 2, byte 3: 0xC0 does not begin a well-formed UTF-8 character"},
    };
    dir.write("arrow.orb", "first\nsecond\nnext \xE2\x86\x92 page\n");
    dir.write("latin1.orb", "caf\xE9\n");
    dir.write("overlong.orb", "ok\na/\xC0\xAF"
                              "b\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The exception is caught by hand because its text is needed. Accepting the manifest
        // counts as a failure of that row only, and the loop goes on to the next.
        try {
            readManifest(row.json, dir.file(""));
            ADD_FAILURE() << "accepted";
        } catch (const ManifestError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

// Runs the real executable and then opens its output with the viewer's own loader, so the writer
// and the reader are checked against each other. The later runs check that failures give exit
// status 1 and a message on standard error.
TEST(HdbPackCommand, BuildsALoadableFileAndReportsBadManifests) {
    testutil::ScratchDir dir;
    dir.write("t.orb", "Hello <b>world<b>\n");
    std::string manifest = dir.write("m.json", R"({"classes": ["C"], "objects": [
        {"type": "topic", "class": "C", "title": "Hello", "jid": 1, "file": "t.orb"}],
        "keywords": [{"word": "hello", "jid": 1}]})");
    // Run from elsewhere: content paths are relative to the manifest, not the working directory.
    auto ok = testutil::run(dir, HDBPACK_EXE, {manifest, dir.file("out.hdb")});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.err, "");
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
    // Both steps are fatal on failure, because the model is meaningless unless the file was opened
    // and loaded.
    ASSERT_TRUE(g.gDBFile.open(dir.file("out.hdb")));
    ASSERT_TRUE(orb::hdb::loadDatabase(g, model));
    // One class and one topic make three nodes, one more than the manifest lists.
    EXPECT_EQ(model.nodes.size(), 3u);
    EXPECT_EQ(model.keywordItems, std::vector<std::string>{"hello"});

    std::string bad =
        dir.write("bad.json", R"({"classes": ["C"], "objects": [{"type": "topic"}]})");
    // Each run overwrites the same capture files in the scratch directory, but the result holds
    // copies of their text, so earlier results stay valid.
    auto r = testutil::run(dir, HDBPACK_EXE, {bad, dir.file("bad.hdb")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("objects[0]: \"class\" is missing"), std::string::npos) << r.err;
    // A manifest that fails to read must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.hdb")));

    // With the output path left out, the usage line goes to standard error with status 1; asked
    // for with --help, it goes to standard output with status 0.
    auto usage = testutil::run(dir, HDBPACK_EXE, {manifest});
    EXPECT_EQ(usage.status, 1);
    EXPECT_NE(usage.err.find("usage: hdbpack MANIFEST.json OUT.hdb"), std::string::npos);

    // The manifest is good here, so the missing output directory is the only cause. The whole
    // message is compared, including the system's own error text.
    auto unwritable = testutil::run(dir, HDBPACK_EXE, {manifest, dir.file("no/such/dir/out.hdb")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "hdbpack: cannot write " + dir.file("no/such/dir/out.hdb") +
                                  ": No such file or directory\n");

    auto unreadable = testutil::run(dir, HDBPACK_EXE, {dir.file("none.json"), dir.file("x.hdb")});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.err, "hdbpack: " + dir.file("none.json") +
                                  ": cannot read it: No such file or directory\n");
}

// --help and --version answer on standard output, as other command-line programs do.
TEST(HdbPackCommand, HelpAndVersion) {
    testutil::ScratchDir dir;
    auto help = testutil::run(dir, HDBPACK_EXE, {"--help"});
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // output begins with the usage line and lets more help follow.
    EXPECT_EQ(help.out.rfind("usage: hdbpack MANIFEST.json OUT.hdb\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    auto version = testutil::run(dir, HDBPACK_EXE, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, ORB_VERSION_TEXT("hdbpack"));
    EXPECT_EQ(version.err, "");
}

} // namespace
