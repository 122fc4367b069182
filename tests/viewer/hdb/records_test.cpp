// SPDX-License-Identifier: GPL-3.0-or-later
// The record layouts as a table: decoding, encoding and loading all trust it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/hdb/records.h"

namespace {

using orb::hdb::Field;
using orb::hdb::Record;
namespace layout = orb::hdb::layout;

// A layout holds nothing but its fields, so its bytes are an array of them.
template <class Layout> std::vector<Field> fieldsOf(const Layout& fields) {
    static_assert(sizeof(Layout) % sizeof(Field) == 0);
    const auto all = std::bit_cast<std::array<Field, sizeof(Layout) / sizeof(Field)>>(fields);
    return {all.begin(), all.end()};
}

// Every kind fills its record: a field given a wrong offset or size leaves a gap, runs into
// its neighbour or past the end.
TEST(RecordLayout, fields_cover_the_record_without_gaps_or_overlaps) {
    const struct {
        const char* name;
        std::vector<Field> fields;
    } kinds[] = {
        {"HDBHeader", fieldsOf(layout::Header)},   {"HDBInfoLine", fieldsOf(layout::InfoLine)},
        {"HDBClass", fieldsOf(layout::Class)},     {"HDBObject", fieldsOf(layout::Object)},
        {"HDBKeyword", fieldsOf(layout::Keyword)}, {"HDBIndexEntry", fieldsOf(layout::IndexEntry)},
        {"HDBTopic", fieldsOf(layout::Topic)},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        std::vector<Field> fields = k.fields;
        std::sort(fields.begin(), fields.end(),
                  [](const Field& a, const Field& b) { return a.offset < b.offset; });
        std::size_t end = 0;
        for (const Field& f : fields) {
            SCOPED_TRACE("field at " + std::to_string(f.offset));
            EXPECT_EQ(f.offset, end);
            EXPECT_GT(f.size, 0u);
            end = f.offset + f.size;
        }
        EXPECT_EQ(end, files::kRecordLength);
    }
}

// Each kind as the bytes of a file, written out by hand, and what its fields read as: the
// reader and the writer share the layout table, so only bytes from outside it show a field at
// the wrong place. Unread bytes are 'u', text padding blanks; every field holds a value no
// other field of its record holds.
Record bytesOf(std::string_view literal) {
    EXPECT_EQ(literal.size(), files::kRecordLength);
    Record r;
    r.fill('u');
    std::copy_n(literal.begin(), std::min(literal.size(), r.size()), r.begin());
    return r;
}

std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    s.resize(width, ' ');
    return s;
}

std::string unread(std::size_t n) {
    return std::string(n, 'u');
}

TEST(RecordBytes, every_kind_reads_field_by_field_from_its_bytes) {
    using namespace std::string_literals;
    {
        SCOPED_TRACE("HDBHeader");
        const std::string bytes = unread(18) +
                                  "\x0A\x00\x00\x00"s   // ClassFirst 10
                                  "\x0B\x00\x00\x00"s   // ClassLast 11
                                  "\x0C\x00\x00\x00"s   // ObjectFirst 12
                                  "\x0D\x01\x00\x00"s   // ObjectLast 269
                                  "\x0E\x00\x01\x00"s + // KeywordFirst 65550
                                  unread(8) +           //
                                  "\x0F\x00\x00\x01"s   // KeywordLast 16777231
                                  "\x10\x00\x00\x00"s + // IndexFirst 16
                                  unread(20) +          //
                                  "\xFF\xFF\xFF\xFF"s + // IndexSpan -1
                                  padded("Times New Rom", 16) +
                                  "\xF4\xFF"s + // FontSize -12
                                  unread(32);
        const orb::hdb::HDBHeader h = orb::hdb::decodeHeader(bytesOf(bytes));
        EXPECT_EQ(h.ClassFirst, 10);
        EXPECT_EQ(h.ClassLast, 11);
        EXPECT_EQ(h.ObjectFirst, 12);
        EXPECT_EQ(h.ObjectLast, 269);
        EXPECT_EQ(h.KeywordFirst, 65550);
        EXPECT_EQ(h.KeywordLast, 16777231);
        EXPECT_EQ(h.IndexFirst, 16);
        EXPECT_EQ(h.IndexSpan, -1);
        EXPECT_EQ(h.FontName, padded("Times New Rom", 16));
        EXPECT_EQ(h.FontSize, -12);
        Record back = bytesOf(bytes);
        orb::hdb::encode(h, back);
        EXPECT_EQ(back, bytesOf(bytes));
    }
    {
        SCOPED_TRACE("HDBInfoLine");
        const std::string bytes = unread(2) + padded("About this database", 126);
        EXPECT_EQ(orb::hdb::decodeInfoLine(bytesOf(bytes)).Text,
                  padded("About this database", 126));
    }
    {
        SCOPED_TRACE("HDBClass");
        const std::string bytes = "\x03\x00"s + padded("Rooms", 80) + unread(46);
        const orb::hdb::HDBClass c = orb::hdb::decodeClass(bytesOf(bytes));
        EXPECT_EQ(c.RecordType, 3);
        EXPECT_EQ(c.Name, padded("Rooms", 80));
    }
    {
        SCOPED_TRACE("HDBObject");
        const std::string bytes = "\x84\x00"s + padded("Rooms", 44) + padded("The hall", 78) +
                                  "\x39\x30\x00\x00"s; // JID 12345
        const orb::hdb::HDBObject o = orb::hdb::decodeObject(bytesOf(bytes));
        EXPECT_EQ(o.ObjectType, 132);
        EXPECT_EQ(o.ClassName, padded("Rooms", 44));
        EXPECT_EQ(o.Title, padded("The hall", 78));
        EXPECT_EQ(o.JID, 12345);
    }
    {
        SCOPED_TRACE("HDBKeyword");
        const std::string bytes = "\x05\x00"s + padded("lamps", 110) +
                                  "\x70\x11\x01\x00"s + // JID 70000
                                  unread(12);
        const orb::hdb::HDBKeyword k = orb::hdb::decodeKeyword(bytesOf(bytes));
        EXPECT_EQ(k.RecordType, 5);
        EXPECT_EQ(k.Keyword, padded("lamps", 110));
        EXPECT_EQ(k.JID, 70000);
    }
    {
        SCOPED_TRACE("HDBIndexEntry");
        const std::string bytes = "\x01\x00"s           // EntryType 1
                                  "\x0C\x00\x00\x00"s   // JID 12
                                  "\x22\x01\x00\x00"s + // TopicRecNo 290
                                  unread(4) +           //
                                  "\x2B\x01\x00\x00"s   // TextFirstRec 299
                                  "\x10\x27\x00\x00"s + // TextLength 10000
                                  unread(106);
        const orb::hdb::HDBIndexEntry e = orb::hdb::decodeIndexEntry(bytesOf(bytes));
        EXPECT_EQ(e.EntryType, 1);
        EXPECT_EQ(e.JID, 12);
        EXPECT_EQ(e.TopicRecNo, 290);
        EXPECT_EQ(e.TextFirstRec, 299);
        EXPECT_EQ(e.TextLength, 10000);
        Record back = bytesOf(bytes);
        orb::hdb::encode(e, back);
        EXPECT_EQ(back, bytesOf(bytes));
    }
    {
        SCOPED_TRACE("HDBTopic");
        const std::string bytes = unread(2) + padded("The hall", 80) + "t" +
                                  "\x0C\x00\x00\x00"s +                              // JID 12
                                  unread(20) + padded("Georgia", 16) + "\x0B\x00"s + // FontSize 11
                                  unread(3);
        const orb::hdb::HDBTopic t = orb::hdb::decodeTopic(bytesOf(bytes));
        EXPECT_EQ(t.Title, padded("The hall", 80));
        EXPECT_EQ(t.Kind, "t");
        EXPECT_EQ(t.JID, 12);
        EXPECT_EQ(t.FontName, padded("Georgia", 16));
        EXPECT_EQ(t.FontSize, 11);
        Record back = bytesOf(bytes);
        orb::hdb::encode(t, back);
        EXPECT_EQ(back, bytesOf(bytes));
    }
}

} // namespace
