#include "viewer/hdb/records.h"

#include <cstring>

namespace orb::hdb {
namespace {
std::int16_t i16(const Record& r, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)));
}
std::int32_t i32(const Record& r, std::size_t at) {
    std::uint32_t v = std::uint32_t(r[at]) | (std::uint32_t(r[at + 1]) << 8) |
                      (std::uint32_t(r[at + 2]) << 16) | (std::uint32_t(r[at + 3]) << 24);
    return static_cast<std::int32_t>(v);
}
std::string text(const Record& r, std::size_t at, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(r.data() + at), n);
}
void put16(Record& r, std::size_t at, std::int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    r[at] = static_cast<unsigned char>(u & 0xFF);
    r[at + 1] = static_cast<unsigned char>(u >> 8);
}
void put32(Record& r, std::size_t at, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (std::size_t k = 0; k < 4; ++k)
        r[at + k] = static_cast<unsigned char>((u >> (8 * k)) & 0xFF);
}
void putText(Record& r, std::size_t at, std::size_t n, const std::string& s) {
    for (std::size_t k = 0; k < n; ++k)
        r[at + k] = k < s.size() ? static_cast<unsigned char>(s[k]) : ' ';
}
} // namespace

HDBHeader decodeHeader(const Record& r) {
    HDBHeader h;
    h.ClassFirst = i32(r, 18);
    h.ClassLast = i32(r, 22);
    h.ObjectFirst = i32(r, 26);
    h.ObjectLast = i32(r, 30);
    h.KeywordFirst = i32(r, 34);
    h.KeywordLast = i32(r, 46);
    h.IndexFirst = i32(r, 50);
    h.IndexSpan = i32(r, 74);
    h.FontName = text(r, 78, 16);
    h.FontSize = i16(r, 94);
    return h;
}
HDBInfoLine decodeInfoLine(const Record& r) {
    return {text(r, 2, 126)};
}
HDBClass decodeClass(const Record& r) {
    return {i16(r, 0), text(r, 2, 80)};
}
HDBObject decodeObject(const Record& r) {
    return {i16(r, 0), text(r, 2, 44), text(r, 46, 78), i32(r, 124)};
}
HDBKeyword decodeKeyword(const Record& r) {
    return {i16(r, 0), text(r, 2, 110), i32(r, 112)};
}
HDBIndexEntry decodeIndexEntry(const Record& r) {
    return {i16(r, 0), i32(r, 2), i32(r, 6), i32(r, 14), i32(r, 18)};
}
HDBTopic decodeTopic(const Record& r) {
    return {text(r, 2, 80), text(r, 82, 1), i32(r, 83), text(r, 107, 16), i16(r, 123)};
}

void encode(const HDBHeader& v, Record& r) {
    put32(r, 18, v.ClassFirst);
    put32(r, 22, v.ClassLast);
    put32(r, 26, v.ObjectFirst);
    put32(r, 30, v.ObjectLast);
    put32(r, 34, v.KeywordFirst);
    put32(r, 46, v.KeywordLast);
    put32(r, 50, v.IndexFirst);
    put32(r, 74, v.IndexSpan);
    putText(r, 78, 16, v.FontName);
    put16(r, 94, v.FontSize);
}
void encode(const HDBInfoLine& v, Record& r) {
    putText(r, 2, 126, v.Text);
}
void encode(const HDBClass& v, Record& r) {
    put16(r, 0, v.RecordType);
    putText(r, 2, 80, v.Name);
}
void encode(const HDBObject& v, Record& r) {
    put16(r, 0, v.ObjectType);
    putText(r, 2, 44, v.ClassName);
    putText(r, 46, 78, v.Title);
    put32(r, 124, v.JID);
}
void encode(const HDBKeyword& v, Record& r) {
    put16(r, 0, v.RecordType);
    putText(r, 2, 110, v.Keyword);
    put32(r, 112, v.JID);
}
void encode(const HDBIndexEntry& v, Record& r) {
    put16(r, 0, v.EntryType);
    put32(r, 2, v.JID);
    put32(r, 6, v.TopicRecNo);
    put32(r, 14, v.TextFirstRec);
    put32(r, 18, v.TextLength);
}
void encode(const HDBTopic& v, Record& r) {
    putText(r, 2, 80, v.Title);
    putText(r, 82, 1, v.Kind);
    put32(r, 83, v.JID);
    putText(r, 107, 16, v.FontName);
    put16(r, 123, v.FontSize);
}

Record blankRecord() {
    Record r;
    r.fill(0);
    return r;
}

} // namespace orb::hdb
