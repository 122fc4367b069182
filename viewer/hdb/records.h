#pragma once
// The HDB record kinds, decoded field by field from 128 little-endian bytes. Text fields keep
// their padding here; the loader trims them the way each use needs. Fields the viewer never
// reads are not decoded, but encode() leaves their bytes as given so writers can fill them.
#include <cstdint>
#include <string>

#include "platform/files/files.h"

namespace orb::hdb {

using files::Record;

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

// All zero bytes: what a fresh writer starts from.
Record blankRecord();

} // namespace orb::hdb
