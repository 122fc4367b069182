// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/hdb/records.h"

#include <array>

namespace orb::hdb {
namespace {
// Turns fixed-length database records into structs and back, and maps object type numbers to
// names, file extensions and topic kind letters. Each decode function picks its fields out of the
// record bytes through the compile-time layouts, and the matching encode puts the same fields back
// at the same offsets. Nothing here judges the values: record kinds, section bounds and text
// lengths pass through as stored, so the caller has to check them. No state is kept between calls.
template <Field F> std::int16_t i16(const Record& r) {
    return int16At<F>(r.data());
}
template <Field F> std::int32_t i32(const Record& r) {
    return int32At<F>(r.data());
}
// Copies the field at its stored width, trailing blanks included, so callers that compare or show
// it trim it first.
template <Field F> std::string text(const Record& r) {
    return std::string(textAt<F>(r.data()));
}
// Low byte first, whatever the machine's own byte order: -2 becomes 0xFFFE and is stored as FE FF.
// The assert stops a field of another width from compiling, where the write would miss bytes or
// spill into its neighbour.
template <Field F> void put16(Record& r, std::int16_t v) {
    static_assert(F.size == 2);
    auto u = static_cast<std::uint16_t>(v);
    r[F.offset] = static_cast<unsigned char>(u & 0xFF);
    r[F.offset + 1] = static_cast<unsigned char>(u >> 8);
}
template <Field F> void put32(Record& r, std::int32_t v) {
    static_assert(F.size == 4);
    auto u = static_cast<std::uint32_t>(v);
    for (std::size_t k = 0; k < 4; ++k)
        r[F.offset + k] = static_cast<unsigned char>((u >> (8 * k)) & 0xFF);
}
// Fills the whole field: shorter text is padded with blanks, which also wipes what stood there,
// and longer text is cut without notice. No terminating zero is written.
template <Field F> void putText(Record& r, const std::string& s) {
    for (std::size_t k = 0; k < F.size; ++k)
        r[F.offset + k] = k < s.size() ? static_cast<unsigned char>(s[k]) : ' ';
}
} // namespace

using namespace layout;

HDBHeader decodeHeader(const Record& r) {
    HDBHeader h;
    h.ClassFirst = i32<Header.ClassFirst>(r);
    h.ClassLast = i32<Header.ClassLast>(r);
    h.ObjectFirst = i32<Header.ObjectFirst>(r);
    h.ObjectLast = i32<Header.ObjectLast>(r);
    h.KeywordFirst = i32<Header.KeywordFirst>(r);
    h.KeywordLast = i32<Header.KeywordLast>(r);
    h.IndexFirst = i32<Header.IndexFirst>(r);
    // A distance from IndexFirst, not a last record number like the other bounds: the loader reads
    // up to IndexFirst + IndexSpan inclusive, so 10 and 5 cover records 10 to 15.
    h.IndexSpan = i32<Header.IndexSpan>(r);
    h.FontName = text<Header.FontName>(r);
    h.FontSize = i16<Header.FontSize>(r);
    return h;
}
HDBInfoLine decodeInfoLine(const Record& r) {
    return {text<InfoLine.Text>(r)};
}
HDBClass decodeClass(const Record& r) {
    return {i16<Class.RecordType>(r), text<Class.Name>(r)};
}
HDBObject decodeObject(const Record& r) {
    return {i16<Object.ObjectType>(r), text<Object.ClassName>(r), text<Object.Title>(r),
            i32<Object.JID>(r)};
}
HDBKeyword decodeKeyword(const Record& r) {
    // The JID keeps its 32 bits here, while the loader's keyword table holds only the low 16:
    // 70000 would stand there as 4464.
    return {i16<Keyword.RecordType>(r), text<Keyword.Keyword>(r), i32<Keyword.JID>(r)};
}
HDBIndexEntry decodeIndexEntry(const Record& r) {
    // The values are matched to the struct by position, and swapping two of these 32-bit numbers
    // would still compile.
    return {i16<IndexEntry.EntryType>(r), i32<IndexEntry.JID>(r), i32<IndexEntry.TopicRecNo>(r),
            i32<IndexEntry.TextFirstRec>(r), i32<IndexEntry.TextLength>(r)};
}
HDBTopic decodeTopic(const Record& r) {
    return {text<Topic.Title>(r), text<Topic.Kind>(r), i32<Topic.JID>(r), text<Topic.FontName>(r),
            i16<Topic.FontSize>(r)};
}

// Like the other encoders, writes only the named fields; the remaining bytes of r stay as the
// caller left them.
void encode(const HDBHeader& v, Record& r) {
    put32<Header.ClassFirst>(r, v.ClassFirst);
    put32<Header.ClassLast>(r, v.ClassLast);
    put32<Header.ObjectFirst>(r, v.ObjectFirst);
    put32<Header.ObjectLast>(r, v.ObjectLast);
    put32<Header.KeywordFirst>(r, v.KeywordFirst);
    put32<Header.KeywordLast>(r, v.KeywordLast);
    put32<Header.IndexFirst>(r, v.IndexFirst);
    put32<Header.IndexSpan>(r, v.IndexSpan);
    putText<Header.FontName>(r, v.FontName);
    put16<Header.FontSize>(r, v.FontSize);
}
void encode(const HDBInfoLine& v, Record& r) {
    putText<InfoLine.Text>(r, v.Text);
}
void encode(const HDBClass& v, Record& r) {
    put16<Class.RecordType>(r, v.RecordType);
    putText<Class.Name>(r, v.Name);
}
void encode(const HDBObject& v, Record& r) {
    put16<Object.ObjectType>(r, v.ObjectType);
    putText<Object.ClassName>(r, v.ClassName);
    putText<Object.Title>(r, v.Title);
    put32<Object.JID>(r, v.JID);
}
void encode(const HDBKeyword& v, Record& r) {
    put16<Keyword.RecordType>(r, v.RecordType);
    putText<Keyword.Keyword>(r, v.Keyword);
    put32<Keyword.JID>(r, v.JID);
}
void encode(const HDBIndexEntry& v, Record& r) {
    put16<IndexEntry.EntryType>(r, v.EntryType);
    put32<IndexEntry.JID>(r, v.JID);
    put32<IndexEntry.TopicRecNo>(r, v.TopicRecNo);
    put32<IndexEntry.TextFirstRec>(r, v.TextFirstRec);
    put32<IndexEntry.TextLength>(r, v.TextLength);
}
void encode(const HDBTopic& v, Record& r) {
    putText<Topic.Title>(r, v.Title);
    putText<Topic.Kind>(r, v.Kind);
    put32<Topic.JID>(r, v.JID);
    putText<Topic.FontName>(r, v.FontName);
    put16<Topic.FontSize>(r, v.FontSize);
}

namespace {
// Searched in both directions, so types and names must each stay unique. The size must match the
// rows: a spare row would hold a null name, which ObjectTypeByName would then compare.
constexpr std::array<std::pair<std::int16_t, const char*>, 10> kTypeNames{{
    {kind::Topic, "topic"},
    {kind::Note, "note"},
    {kind::Picture, "picture"},
    {kind::Program, "program"},
    {kind::Binary, "file"},
    {kind::WebPage, "web"},
    {kind::Pdf, "pdf"},
    {kind::Document, "document"},
    {kind::Spreadsheet, "spreadsheet"},
    {kind::Archive, "archive"},
}};
} // namespace

const char* ObjectTypeName(std::int16_t type) {
    for (const auto& [t, name] : kTypeNames)
        if (t == type) return name;
    // An unknown type gives a null pointer, to be tested before it is used as text.
    return nullptr;
}

std::optional<std::int16_t> ObjectTypeByName(std::string_view name) {
    // Compares characters, not pointers, and case counts: "pdf" is found, "PDF" is not.
    for (const auto& [t, n] : kTypeNames)
        if (n == name) return t;
    return std::nullopt;
}

std::string_view AttachedExtension(std::int16_t type) {
    switch (type) {
    case kind::Program:
        return ".exe";
    case kind::WebPage:
        return ".htm";
    case kind::Pdf:
        return ".pdf";
    case kind::Document:
        return ".doc";
    case kind::Spreadsheet:
        return ".xls";
    case kind::Archive:
        return ".zip";
    // kind::Binary lands here too, along with topics, notes, pictures and unknown numbers.
    default:
        return "";
    }
}

std::string DefaultTopicKind(std::int16_t type) {
    switch (type) {
    case kind::Topic:
        return "t";
    case kind::Note:
        return "n";
    case kind::Picture:
        return "b";
    // Unknown numbers also get "a", unlike objectKeyPrefix, which returns nullptr for them.
    default:
        return "a";
    }
}

} // namespace orb::hdb
