// SPDX-License-Identifier: GPL-3.0-or-later
// hdbtool unpack, then hdbpack on what it wrote: the same database, record by record, as the
// viewer reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "platform/rtf/rtf.h"
#include "platform/text/vbstring.h"
#include "tests/tools/scratch.h"
#include "tools/hdbpack/builder.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/records.h"
#include "viewer/state/viewer_state.h"

namespace {

namespace fs = std::filesystem;
namespace kind = orb::hdb::kind;
using hdbpack::makeObject;

// Everything the viewer reads of a database, record by record, in file order; the index as
// GetTopic sees it: per JID, the last entry's topic record and stored text.
struct Held {
    struct Text {
        std::string title, kind, fontName;
        std::int16_t fontSize = 0;
        std::int32_t jid = 0;
        std::string bytes;
        bool operator==(const Text&) const = default;
    };
    std::string fontName;
    std::int16_t fontSize = 0;
    std::vector<std::string> info, classes, objects, keywords;
    std::map<std::int32_t, Text> texts;
};

Held read(const std::string& path) {
    Held h;
    orb::state::ViewerState g;
    orb::hdb::DbModel model;
    EXPECT_TRUE(g.gDBFile.open(path)) << path;
    g.gDBPath = path;
    EXPECT_TRUE(orb::hdb::loadDatabase(g, model)) << path;
    auto rec = [&](std::int64_t n) {
        files::Record r{};
        EXPECT_TRUE(g.gDBFile.read(n, r)) << path << " record " << n;
        return r;
    };
    const orb::hdb::HDBHeader& head = g.gHeader;
    h.fontName = text::Trim(head.FontName);
    h.fontSize = head.FontSize;
    for (int r = 7; r <= 9; ++r)
        h.info.push_back(text::RTrim(orb::hdb::decodeInfoLine(rec(r)).Text));
    for (auto r = head.ClassFirst; r <= head.ClassLast; ++r)
        if (const auto c = orb::hdb::decodeClass(rec(r)); c.RecordType == kind::Class)
            h.classes.push_back(text::RTrim(c.Name));
    for (auto r = head.ObjectFirst; r <= head.ObjectLast; ++r) {
        const auto o = orb::hdb::decodeObject(rec(r));
        if (orb::hdb::objectKeyPrefix(o.ObjectType))
            h.objects.push_back(std::to_string(o.ObjectType) + "|" + text::RTrim(o.ClassName) +
                                "|" + text::RTrim(o.Title) + "|" + std::to_string(o.JID));
    }
    for (auto r = head.KeywordFirst; r <= head.KeywordLast; ++r)
        if (const auto k = orb::hdb::decodeKeyword(rec(r)); k.RecordType == kind::Keyword)
            h.keywords.push_back(text::RTrim(k.Keyword) + "|" + std::to_string(k.JID));
    for (std::int32_t i = 1; i <= g.gIndexCount; ++i) {
        const auto e = orb::hdb::decodeIndexEntry(rec(g.gIndexRecNo[static_cast<std::size_t>(i)]));
        const auto t = orb::hdb::decodeTopic(rec(e.TopicRecNo));
        Held::Text x{text::RTrim(t.Title), t.Kind, text::Trim(t.FontName), t.FontSize, t.JID, {}};
        x.bytes = g.gDBFile.length() >= files::RecordOffset(e.TextFirstRec) + e.TextLength
                      ? std::string(static_cast<std::size_t>(e.TextLength), '\0')
                      : std::string();
        EXPECT_TRUE(x.bytes.empty() || g.gDBFile.readAt(files::RecordOffset(e.TextFirstRec),
                                                        x.bytes.data(), x.bytes.size()));
        h.texts[e.JID] = std::move(x);
    }
    return h;
}

void expectSame(const Held& a, const Held& b) {
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.info, b.info);
    EXPECT_EQ(a.classes, b.classes);
    EXPECT_EQ(a.objects, b.objects);
    EXPECT_EQ(a.keywords, b.keywords);
    ASSERT_EQ(a.texts.size(), b.texts.size());
    for (const auto& [jid, t] : a.texts) {
        SCOPED_TRACE("JID " + std::to_string(jid));
        ASSERT_TRUE(b.texts.count(jid));
        const Held::Text& u = b.texts.at(jid);
        EXPECT_EQ(t.title, u.title);
        EXPECT_EQ(t.kind, u.kind);
        EXPECT_EQ(t.fontName, u.fontName);
        EXPECT_EQ(t.fontSize, u.fontSize);
        EXPECT_EQ(t.jid, u.jid);
        EXPECT_TRUE(t.bytes == u.bytes) << t.bytes.size() << " bytes, then " << u.bytes.size();
    }
}

class Unpack : public ::testing::Test {
  protected:
    testutil::Result hdbtool(std::initializer_list<std::string> args) {
        return testutil::run(dir, HDBTOOL_EXE, args);
    }
    // unpack, then hdbpack on the manifest: the rebuilt file, compared with the first.
    void roundTrip(const std::string& original) {
        const std::string sources = dir.file("sources");
        const auto unpacked = hdbtool({"unpack", original, sources});
        ASSERT_EQ(unpacked.status, 0) << unpacked.err;
        const std::string rebuilt = dir.file("rebuilt.hdb");
        const auto packed = testutil::run(dir, HDBPACK_EXE, {sources + "/manifest.json", rebuilt});
        ASSERT_EQ(packed.status, 0) << packed.err;
        expectSame(read(original), read(rebuilt));
        warnings = unpacked.err;
    }
    testutil::ScratchDir dir;
    std::string warnings;
};

TEST_F(Unpack, the_tour_comes_back_record_by_record) {
    roundTrip(TOUR_HDB);
    EXPECT_EQ(warnings, "");
    // Text stays as stored: the topic files are the stored RTF, byte for byte.
    EXPECT_TRUE(fs::exists(dir.file("sources/topics/t13.rtf")));
    EXPECT_TRUE(fs::exists(dir.file("sources/pictures/b201.bmp")));
    EXPECT_TRUE(fs::exists(dir.file("sources/files/a36.zip")));
    EXPECT_TRUE(fs::exists(dir.file("sources/notes/n101.txt")));
}

// Every kind of object, texts beyond ASCII and beyond what UTF-8 editing would keep (lone
// line feeds, the code page's unmapped bytes), a topic stored as plain text, topics of their
// own fonts and none, two objects sharing a JID, an unindexed object, and keywords beyond 16
// bits and repeated.
hdbpack::Database everything() {
    hdbpack::Database db;
    db.fontName = "Tahoma";
    db.fontSize = 9;
    db.info = {"  Caf\xE9 line", "", "third \x81"};
    db.classes = {"K\xE4se", std::string(44, 'L') + " and the rest of a long name"};
    const std::string longClass = std::string(44, 'L');
    db.objects = {
        makeObject(kind::Topic, "K\xE4se", "Start \x80", 12,
                   rtf::write("<b>Hi<b> <jt=there,13>\r\n<sp=p,6>", "Arial", 10), "Times", 7),
        makeObject(kind::Topic, "K\xE4se", "Plain", 13, "stored <b>as<b> text\r\n"),
        makeObject(kind::Note, "K\xE4se", "Note", 5, "a note\nwith a lone line feed \x9D\r\n"),
        makeObject(kind::Picture, longClass, "Pic", 6, std::string("BM\0\x80\xFF", 5)),
        makeObject(kind::Program, longClass, "Run", 31, "#!/bin/sh\n"),
        makeObject(kind::Binary, longClass, "Bin", 32, std::string("\0\1\2", 3)),
        makeObject(kind::WebPage, longClass, "Web", 33, "<html></html>"),
        makeObject(kind::Pdf, longClass, "PDF", 34, "%PDF-1.4"),
        makeObject(kind::Document, longClass, "Doc", 35, "doc"),
        makeObject(kind::Spreadsheet, longClass, "Sheet", 36, "a,b"),
        makeObject(kind::Archive, longClass, "Zip", 37, "PK"),
        makeObject(kind::Topic, longClass, "Unlisted", 40, "{\\rtf1 never read}"),
        makeObject(kind::Topic, longClass, "Small font", 41, "{\\rtf1 x}", "", 3),
        makeObject(kind::Note, longClass, "Same JID", 41, "the last entry of 41"),
    };
    db.objects[11].indexed = false;
    db.objects[8].kind = "t"; // a document the viewer would read as a topic
    db.keywords = {{"zeta", 70000}, {"\xC9t\xE9 and a long tail", 12}, {"zeta", 13}};
    return db;
}

TEST_F(Unpack, every_kind_of_object_comes_back_record_by_record) {
    const std::string original = dir.file("everything.hdb");
    ASSERT_TRUE(hdbpack::build(everything()).write(original));
    roundTrip(original);
    EXPECT_EQ(warnings, "");
    EXPECT_TRUE(fs::exists(dir.file("sources/topics/t13.orb")));
    EXPECT_TRUE(fs::exists(dir.file("sources/files/a31.exe")));
    EXPECT_TRUE(fs::exists(dir.file("sources/files/a32.bin")));
}

// What the sources cannot hold is said, and the rest comes back.
TEST_F(Unpack, says_what_the_sources_cannot_hold) {
    hdbpack::Database db = everything();
    const std::string original = dir.file("orphan.hdb");
    hdbpack::Layout layout;
    hdbpack::Image img = hdbpack::build(db, &layout);
    // The plain topic moves to a class that does not exist: its JID stays in the index, and
    // a label leads there, but no object of the tree names it.
    auto o = orb::hdb::decodeObject(img.at(layout.objectFirst + 1));
    o.ClassName = "Nowhere";
    img.put(layout.objectFirst + 1, o);
    ASSERT_TRUE(img.write(original));
    const auto r = hdbtool({"unpack", original, dir.file("sources")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("object 13 \"Plain\" is in no class"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("JID 13 has an index entry but no object in the tree"), std::string::npos)
        << r.err;
}

TEST_F(Unpack, refuses_what_it_must_not_write_into) {
    const std::string original = dir.file("everything.hdb");
    ASSERT_TRUE(hdbpack::build(everything()).write(original));
    dir.write("full/mine.txt", "my own file");
    const struct Row {
        const char* name;
        std::string file, folder;
        int status;
        std::string err;
    } rows[] = {
        {"a folder with files of the reader's", original, dir.file("full"), 1,
         "hdbtool: " + dir.file("full") + ": it is not empty"},
        {"a file in the folder's place", original, dir.file("full/mine.txt"), 1,
         "hdbtool: " + dir.file("full/mine.txt") + ": it exists and is no folder"},
        {"no database", dir.file("missing.hdb"), dir.file("out"), 1,
         "hdbtool: cannot open " + dir.file("missing.hdb")},
        {"no valid database", dir.write("junk.hdb", "junk"), dir.file("out"), 2,
         "This is not a valid .HDB file!"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = hdbtool({"unpack", row.file, row.folder});
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.err.rfind(row.err, 0), 0u) << r.err;
    }
    EXPECT_EQ(testutil::slurp(dir.file("full/mine.txt")), "my own file");
    EXPECT_FALSE(fs::exists(dir.file("out")));
    // Nothing is left beside the folders either.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().rfind(".", 0), 0u) << e.path();
}

} // namespace
