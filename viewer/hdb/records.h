// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The HDB record kinds, decoded field by field from 128 little-endian bytes. Text fields keep
// their padding here; the loader trims them the way each use needs. Fields the viewer never
// reads are not decoded, but encode() leaves their bytes as given so writers can fill them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace orb::hdb {

using files::Record;

// Where a field lies in its record, in bytes.
struct Field {
    std::size_t offset;
    std::size_t size;
};

// The field layout of every record kind, the one place it is written down: decoding, encoding
// and the loader's in-place reads all take their fields from here. Each kind covers its record
// without gaps; the fields named unread belong to the authoring tool and are listed so that
// every byte is accounted for.
namespace layout {
struct HeaderFields {
    Field unread0{0, 2}, unread2{2, 16};
    Field ClassFirst{18, 4}, ClassLast{22, 4}, ObjectFirst{26, 4}, ObjectLast{30, 4};
    Field KeywordFirst{34, 4}, unread38{38, 8}, KeywordLast{46, 4}, IndexFirst{50, 4};
    Field unread54{54, 20}, IndexSpan{74, 4}, FontName{78, 16}, FontSize{94, 2};
    Field unread96{96, 8}, unread104{104, 1}, unread105{105, 23};
};
struct InfoLineFields {
    Field unread0{0, 2}, Text{2, 126};
};
struct ClassFields {
    Field RecordType{0, 2}, Name{2, 80}, unread82{82, 46};
};
struct ObjectFields {
    Field ObjectType{0, 2}, ClassName{2, 44}, Title{46, 78}, JID{124, 4};
};
struct KeywordFields {
    Field RecordType{0, 2}, Keyword{2, 110}, JID{112, 4}, unread116{116, 12};
};
struct IndexEntryFields {
    Field EntryType{0, 2}, JID{2, 4}, TopicRecNo{6, 4}, unread10{10, 4};
    Field TextFirstRec{14, 4}, TextLength{18, 4}, unread22{22, 106};
};
struct TopicFields {
    Field unread0{0, 2}, Title{2, 80}, Kind{82, 1}, JID{83, 4};
    Field unread87{87, 8}, unread95{95, 8}, unread103{103, 4};
    Field FontName{107, 16}, FontSize{123, 2}, unread125{125, 2}, unread127{127, 1};
};
inline constexpr HeaderFields Header{};
inline constexpr InfoLineFields InfoLine{};
inline constexpr ClassFields Class{};
inline constexpr ObjectFields Object{};
inline constexpr KeywordFields Keyword{};
inline constexpr IndexEntryFields IndexEntry{};
inline constexpr TopicFields Topic{};
} // namespace layout

// A field read in place from the record that starts at rec. The width is checked when the
// field is named, so an Integer read from a Long field does not compile.
template <Field F> std::int16_t int16At(const unsigned char* rec) {
    static_assert(F.size == 2);
    const unsigned char* p = rec + F.offset;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
template <Field F> std::int32_t int32At(const unsigned char* rec) {
    static_assert(F.size == 4);
    const unsigned char* p = rec + F.offset;
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}
// With its padding.
template <Field F> std::string_view textAt(const unsigned char* rec) {
    return {reinterpret_cast<const char*>(rec + F.offset), F.size};
}

struct HDBHeader {
    std::int32_t ClassFirst = 0, ClassLast = 0;
    std::int32_t ObjectFirst = 0, ObjectLast = 0;
    std::int32_t KeywordFirst = 0, KeywordLast = 0;
    std::int32_t IndexFirst = 0, IndexSpan = 0;
    std::string FontName; // Text*16
    std::int16_t FontSize = 0;
};

struct HDBInfoLine {
    std::string Text; // Text*126
};

struct HDBClass {
    std::int16_t RecordType = 0;
    std::string Name; // Text*80
};

struct HDBObject {
    std::int16_t ObjectType = 0;
    std::string ClassName; // Text*44
    std::string Title;     // Text*78
    std::int32_t JID = 0;
};

struct HDBKeyword {
    std::int16_t RecordType = 0;
    std::string Keyword; // Text*110
    std::int32_t JID = 0;
};

struct HDBIndexEntry {
    std::int16_t EntryType = 0;
    std::int32_t JID = 0;
    std::int32_t TopicRecNo = 0;
    std::int32_t TextFirstRec = 0;
    std::int32_t TextLength = 0;
};

struct HDBTopic {
    std::string Title; // Text*80
    std::string Kind;  // Text*1
    std::int32_t JID = 0;
    std::string FontName; // Text*16
    std::int16_t FontSize = 0;
};

// Record types and object types as stored.
namespace kind {
constexpr std::int16_t Class = 3;
constexpr std::int16_t Keyword = 5;
constexpr std::int16_t Topic = 4;
constexpr std::int16_t Note = 44;
constexpr std::int16_t Picture = 84;
constexpr std::int16_t Program = 128;
constexpr std::int16_t Binary = 129;
constexpr std::int16_t WebPage = 130;
constexpr std::int16_t Pdf = 131;
constexpr std::int16_t Document = 132;
constexpr std::int16_t Spreadsheet = 133;
constexpr std::int16_t Archive = 134;
} // namespace kind

// The names the sources of a database give the object types ("topic", "note", "picture",
// "program", "file", "web", "pdf", "document", "spreadsheet", "archive"): nullptr and
// nullopt outside that table.
const char* ObjectTypeName(std::int16_t type);
std::optional<std::int16_t> ObjectTypeByName(std::string_view name);

// The extension the viewer gives an attached file of this type when it hands it on (".exe",
// ".htm", ".pdf", ".doc", ".xls", ".zip"); empty for an attached file of another kind and for
// a type that is no attached file.
std::string_view AttachedExtension(std::int16_t type);

// The HDBTopic Kind a writer gives an object type by default: "t" for topics, "n" for notes;
// pictures "b" and attached files "a", which the viewer gives no meaning, so opening them
// never loads their bytes as a page or a note.
std::string DefaultTopicKind(std::int16_t type);

HDBHeader decodeHeader(const Record& r);
HDBInfoLine decodeInfoLine(const Record& r);
HDBClass decodeClass(const Record& r);
HDBObject decodeObject(const Record& r);
HDBKeyword decodeKeyword(const Record& r);
HDBIndexEntry decodeIndexEntry(const Record& r);
HDBTopic decodeTopic(const Record& r);

// The inverse, for writers: text fields are blank-padded (or cut) to their width; bytes of
// fields not listed in the struct stay as they are in `into`.
void encode(const HDBHeader& v, Record& into);
void encode(const HDBInfoLine& v, Record& into);
void encode(const HDBClass& v, Record& into);
void encode(const HDBObject& v, Record& into);
void encode(const HDBKeyword& v, Record& into);
void encode(const HDBIndexEntry& v, Record& into);
void encode(const HDBTopic& v, Record& into);

} // namespace orb::hdb
