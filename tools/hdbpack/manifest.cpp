// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hdbpack/manifest.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/rtf/rtf.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"

namespace hdbpack {
namespace {

using nlohmann::json;

// Reads a JSON manifest into a Database and stops at the first problem with a ManifestError that
// names the place. readManifestFile() loads the bytes and passes on the manifest's folder;
// readManifest() then takes the sections in an order that matters: objects need the header font
// and class keys, and the top-level index needs the finished objects. Values pass through small
// checkers such as text() and integer(), and storable() converts strings before their width is
// measured. readContent() loads and converts the text of one object.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw ManifestError(where.empty() ? what : where + ": " + what);
}

// Extends a place by one key: "objects[2]" and "jid" give "objects[2].jid". At the top level the
// place is empty and the key stands alone, without a leading dot.
std::string at(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// What a value is, in the reader's language.
std::string typeName(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::object:
        return text::Say("hdbpack", "an object");
    case json::value_t::array:
        return text::Say("hdbpack", "an array");
    case json::value_t::string:
        return text::Say("hdbpack", "a string");
    case json::value_t::boolean:
        return text::Say("hdbpack", "a boolean");
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        // The parser keeps 5 as unsigned and -5 as signed, but to the reader both are integers.
        return text::Say("hdbpack", "an integer");
    case json::value_t::number_float:
        return text::Say("hdbpack", "a number");
    default:
        return text::Say("hdbpack", "something else");
    }
}

// "expected WHAT, found WHAT v IS".
std::string expected(const std::string& what, const json& v) {
    return text::Arg(text::Say("hdbpack", "expected %1, found %2"), {what, typeName(v)});
}

// Where a text comes from, for naming the place of a character it cannot store: a short
// manifest string is quoted whole, a longer text is named by its file (if any) and line.
struct TextSource {
    std::string file;
    bool quote = false;
};

// UTF-8 text in the stored code page. What the code page cannot hold is refused, never
// stored as "?".
std::string storable(std::string_view utf8, const std::string& where, const TextSource& from) {
    const auto bad = text::FirstUnstorable(utf8);
    if (!bad) return text::utf8ToCp1252(utf8);
    // The line, and the byte of the line (from 1), where it stands.
    const auto before = utf8.substr(0, bad->offset);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t lastBreak = before.rfind('\n');
    const std::size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    const std::string at =
        text::Arg(text::Say("hdbpack", "line %1, byte %2"),
                  {std::to_string(line), std::to_string(bad->offset - lineStart + 1)});
    char code[16];
    // Even eight hex digits after "U+" take only 11 bytes with the terminator, so the buffer is
    // large enough for either form.
    std::snprintf(code, sizeof code, bad->malformed ? "0x%02X" : "U+%04X",
                  static_cast<unsigned>(bad->codePoint));
    const std::string inFile = (from.file.empty() ? "" : from.file + ", ") + at;
    if (bad->malformed) {
        // Bytes that are no UTF-8 are not quoted back: the terminal could not show them.
        fail(where, text::Arg(text::Say("hdbpack", "%1: %2 does not begin a well-formed UTF-8 "
                                                   "character (texts are UTF-8)"),
                              {from.quote ? at : inFile, code}));
    }
    const std::string place = from.quote ? "\"" + std::string(utf8) + "\"" : inFile;
    const auto lead = static_cast<unsigned char>(utf8[bad->offset]);
    // The lead byte gives the length of the UTF-8 character to quote: 0xE4 means 3 bytes, 0xF0
    // means 4. A one-byte case is not needed, because ASCII is part of code page 1252.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    fail(where,
         text::Arg(text::Say("hdbpack", "%1: \"%2\" (%3) cannot be stored in code page 1252"),
                   {place, utf8.substr(bad->offset, length), code}));
}

// Manifest text in the stored code page, checked against the field it goes into.
std::string text(const json& v, const std::string& where, std::size_t width) {
    if (!v.is_string()) fail(where, expected(text::Say("hdbpack", "a string"), v));
    std::string s = storable(v.get<std::string>(), where, TextSource{"", true});
    // The width counts stored bytes, not UTF-8 bytes: an "é" takes two in the manifest but one
    // here.
    if (s.size() > width)
        fail(where,
             text::Arg(text::Say("hdbpack", "\"%1\" is %2 characters long; at most %3 fit"),
                       {v.get<std::string>(), std::to_string(s.size()), std::to_string(width)}));
    return s;
}

std::int64_t integer(const json& v, const std::string& where, std::int64_t lo, std::int64_t hi) {
    // A number written as 3.0 or 1e2 is a float to the parser and is refused, even though its
    // value is whole.
    if (!v.is_number_integer()) fail(where, expected(text::Say("hdbpack", "an integer"), v));
    auto n = v.get<std::int64_t>();
    if (n < lo || n > hi)
        fail(where, text::Arg(text::Say("hdbpack", "%1 is outside %2 to %3"),
                              {std::to_string(n), std::to_string(lo), std::to_string(hi)}));
    return n;
}

// A null pointer means that the key is absent. A key with the JSON value null gives a valid
// pointer, and the caller's type check then refuses it.
const json* member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The reference points into obj and is good only as long as obj is.
const json& required(const json& obj, const char* key, const std::string& where) {
    const json* v = member(obj, key);
    if (!v) fail(where, text::Arg(text::Say("hdbpack", "\"%1\" is missing"), {key}));
    return *v;
}

// Refuses unknown keys, so a misspelt optional key is reported and does not quietly leave a
// default in place. obj must already be known to be an object, since key() has no meaning for
// other values.
void onlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known) fail(where, text::Arg(text::Say("hdbpack", "unknown key \"%1\""), {it.key()}));
    }
}

const json& arrayOf(const json& obj, const char* key, const std::string& where) {
    // Static, so that the reference returned for a missing key stays valid. Callers can then loop
    // without telling a missing array from an empty one.
    static const json empty = json::array();
    const json* v = member(obj, key);
    if (!v) return empty;
    if (!v->is_array()) fail(at(where, key), expected(text::Say("hdbpack", "an array"), *v));
    return *v;
}

// name and size keep what the caller put in them when their key is missing. For the header that is
// the Database default; for an object it is the empty name or size 0 that stands for the header
// font.
void readFont(const json& v, const std::string& where, std::string& name, std::int16_t& size) {
    if (!v.is_object())
        fail(where, expected(text::Say("hdbpack", "an object {\"name\", \"size\"}"), v));
    onlyKeys(v, {"name", "size"}, where);
    if (const json* n = member(v, "name")) name = text::Trim(text(*n, at(where, "name"), 16));
    // The lower bound of 1 keeps 0 free to mean that no size was given.
    if (const json* s = member(v, "size"))
        size = static_cast<std::int16_t>(integer(*s, at(where, "size"), 1, 32767));
}

// Adds a CR only where an LF lacks one, so "a\nb\r\n" becomes "a\r\nb\r\n" and existing pairs are
// not doubled. A CR on its own is left alone.
std::string lfToCrLf(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
        out += s[i];
    }
    return out;
}

std::string whyUnreadable(const std::filesystem::path& path) {
    const std::string why = files::WhyUnreadable(path.string());
    return why.empty() ? text::Say("hdbpack", "it cannot be read") : why;
}

// The test ignores case, so PAGE.RTF counts too.
bool endsWithRtf(const std::string& path) {
    return text::LCase(std::filesystem::path(path).extension().string()) == ".rtf";
}

// Fills d.content from exactly one of "file" and "text". The caller must have set d.type and read
// the object's font first, because both decide how the content is converted. where is taken by
// value so that it can be narrowed to the key in use.
void readContent(const json& o, std::string where, const std::string& baseDir, const Database& db,
                 ObjectDesc& d) {
    const json* file = member(o, "file");
    const json* inl = member(o, "text");
    if (file && inl)
        fail(where, text::Say("hdbpack", "give either \"file\" or \"text\", not both"));
    bool asStored = false;
    if (const json* r = member(o, "raw")) {
        if (!r->is_boolean())
            fail(at(where, "raw"), expected(text::Say("hdbpack", "true or false"), *r));
        asStored = r->get<bool>();
        // Only true is tied to a file; "raw": false is accepted beside inline text.
        if (asStored && !file)
            fail(at(where, "raw"), text::Say("hdbpack", "only a file is stored as it is"));
    }
    std::string raw;
    TextSource source;
    bool isRtf = false, isText = true;
    if (file) {
        if (!file->is_string())
            fail(at(where, "file"), expected(text::Say("hdbpack", "a path"), *file));
        std::filesystem::path p = file->get<std::string>();
        // Relative paths start from the manifest's folder, not from the directory the command runs
        // in.
        if (p.is_relative()) p = std::filesystem::path(baseDir) / p;
        auto bytes = files::ReadFile(p.string());
        if (!bytes)
            fail(at(where, "file"), text::Arg(text::Say("hdbpack", "cannot read %1: %2"),
                                              {p.string(), whyUnreadable(p)}));
        raw = std::move(*bytes);
        source.file = p.string();
        where = at(where, "file");
        isRtf = endsWithRtf(p.string());
        // For types other than topic and note a file is plain bytes, so it skips the code page
        // check below.
        isText = d.type == orb::hdb::kind::Topic || d.type == orb::hdb::kind::Note;
    } else if (inl) {
        if (!inl->is_string())
            fail(at(where, "text"), expected(text::Say("hdbpack", "a string"), *inl));
        raw = inl->get<std::string>();
        where = at(where, "text");
    } else if (d.type == orb::hdb::kind::Topic || d.type == orb::hdb::kind::Note) {
        fail(where, text::Say("hdbpack", "a topic or note needs \"file\" or \"text\""));
    } else {
        fail(where, text::Say("hdbpack", "an attached object needs \"file\" or \"text\""));
    }

    // Storing as is comes before all the type rules: no code page check, no RTF wrapping and no
    // change of line ends.
    if (asStored) {
        d.content = std::move(raw);
    } else if (d.type == orb::hdb::kind::Topic) {
        // isRtf is set from a file's extension only, so inline topic text is always wrapped as
        // plain text, even if it looks like RTF.
        if (isRtf) {
            d.content = std::move(raw);
        } else {
            // The same fallback as in build(), so the font written into the RTF agrees with the
            // one in the topic record.
            std::string name = d.fontName.empty() ? db.fontName : d.fontName;
            std::int16_t size = d.fontSize == 0 ? db.fontSize : d.fontSize;
            d.content = rtf::write(storable(raw, where, source), name, size);
        }
    } else if (d.type == orb::hdb::kind::Note) {
        // Notes are plain text with the line ends of the stored format.
        d.content = isRtf ? raw : lfToCrLf(storable(raw, where, source));
    } else {
        // File contents are bytes; inline text is the writer's text.
        d.content = isText && !file ? storable(raw, where, source) : raw;
    }
}

// Objects share a JID space by prefix: notes, pictures, and everything else. A topic and a program
// cannot both have JID 7, but a note and a topic can.
std::string jidKey(const ObjectDesc& d) {
    const char* prefix = d.type == orb::hdb::kind::Note      ? "_n"
                         : d.type == orb::hdb::kind::Picture ? "_b"
                                                             : "_t";
    return prefix + text::LngStr(d.jid);
}

} // namespace

std::optional<std::int16_t> typeByName(std::string_view name) {
    return orb::hdb::ObjectTypeByName(name);
}

Database readManifest(std::string_view source, const std::string& baseDir) {
    json m;
    try {
        m = json::parse(source);
    } catch (const json::parse_error& e) {
        // The parser's own words stay as it gives them.
        throw ManifestError(text::Arg(text::Say("hdbpack", "not valid JSON: %1"), {e.what()}));
    }
    if (!m.is_object())
        fail("", text::Arg(text::Say("hdbpack", "the manifest must be a JSON object, found %1"),
                           {typeName(m)}));
    onlyKeys(m, {"font", "info", "classes", "objects", "keywords", "index"}, "");

    Database db;
    // Read before the objects, because readContent() uses the header font for topics that name
    // none.
    if (const json* f = member(m, "font")) readFont(*f, "font", db.fontName, db.fontSize);

    const json& info = arrayOf(m, "info", "");
    // Fewer than three lines are fine; the rest stay empty strings.
    if (info.size() > 3) fail("info", text::Say("hdbpack", "at most three lines"));
    for (std::size_t k = 0; k < info.size(); ++k)
        db.info[k] = text(info[k], "info[" + std::to_string(k) + "]", 126);

    std::set<std::string> classKeys;
    const json& classes = arrayOf(m, "classes", "");
    for (std::size_t c = 0; c < classes.size(); ++c) {
        std::string where = "classes[" + std::to_string(c) + "]";
        std::string name = text::RTrim(text(classes[c], where, 80));
        if (name.empty()) fail(where, text::Say("hdbpack", "a class needs a name"));
        // The key is what objects refer to, while the full name of up to 80 characters goes into
        // the class record.
        std::string key = text::RTrim(text::Left(name, 44));
        if (key == "Classes")
            fail(where, text::Say("hdbpack", "a class cannot be named \"Classes\""));
        // Two names that differ only from character 45 on give the same key, and an object could
        // not say which of them it means.
        if (!classKeys.insert(key).second)
            fail(where,
                 text::Arg(text::Say("hdbpack",
                                     "\"%1\" repeats the first 44 characters of another class"),
                           {classes[c].get<std::string>()}));
        db.classes.push_back(name);
    }

    std::set<std::string> objectKeys;
    const json& objects = arrayOf(m, "objects", "");
    for (std::size_t o = 0; o < objects.size(); ++o) {
        std::string where = "objects[" + std::to_string(o) + "]";
        const json& v = objects[o];
        if (!v.is_object()) fail(where, expected(text::Say("hdbpack", "an object"), v));
        onlyKeys(v,
                 {"type", "class", "title", "jid", "file", "text", "font", "index", "raw", "kind"},
                 where);
        ObjectDesc d;
        const json& type = required(v, "type", where);
        if (type.is_string()) {
            auto t = typeByName(type.get<std::string>());
            if (!t)
                fail(at(where, "type"),
                     text::Arg(text::Say("hdbpack", "unknown type \"%1\" (topic, note, picture, "
                                                    "program, file, web, pdf, document, "
                                                    "spreadsheet, archive, or a number)"),
                               {type.get<std::string>()}));
            // The type has to be known before the JID check and readContent(), which both branch
            // on it.
            d.type = *t;
        } else {
            // A number is checked only against the 16-bit range, so types without a name can be
            // written too.
            d.type = static_cast<std::int16_t>(integer(type, at(where, "type"), -32768, 32767));
        }
        // Objects name their class by its first 44 characters; the full name is accepted too.
        d.className =
            text::RTrim(text::Left(text(required(v, "class", where), at(where, "class"), 80), 44));
        // The lookup is by key and exact in case. For a 60-character class, both the full name and
        // its first 44 characters arrive here as the same key.
        if (!classKeys.count(d.className))
            fail(at(where, "class"),
                 text::Arg(text::Say("hdbpack", "\"%1\" is not one of the classes"),
                           {v["class"].get<std::string>()}));
        d.title = text(required(v, "title", where), at(where, "title"), 78);
        d.jid = static_cast<std::int32_t>(
            integer(required(v, "jid", where), at(where, "jid"), INT32_MIN, INT32_MAX));
        // insert() reports false when the key is already there, so the later of two clashing
        // objects is the one named in the error.
        if (!objectKeys.insert(jidKey(d)).second)
            fail(at(where, "jid"),
                 text::Arg(
                     text::Say("hdbpack", "JID %1 is already used by an object of the same kind"),
                     {std::to_string(d.jid)}));
        if (const json* f = member(v, "font"))
            readFont(*f, at(where, "font"), d.fontName, d.fontSize);
        if (const json* k = member(v, "kind")) {
            // The width of 1 is measured after conversion, so any single character of the code
            // page fits. Empty is refused below because the builder reads it as "use the default
            // of the type".
            d.kind = text(*k, at(where, "kind"), 1);
            if (d.kind.empty())
                fail(at(where, "kind"), text::Say("hdbpack", "a kind is one character"));
        }
        if (const json* ix = member(v, "index")) {
            if (!ix->is_boolean())
                fail(at(where, "index"), expected(text::Say("hdbpack", "true or false"), *ix));
            d.indexed = ix->get<bool>();
        }
        // Comes after type and font are set, since the conversion depends on them.
        readContent(v, where, baseDir, db, d);
        db.objects.push_back(std::move(d));
    }

    const json& keywords = arrayOf(m, "keywords", "");
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        std::string where = "keywords[" + std::to_string(k) + "]";
        const json& v = keywords[k];
        if (!v.is_object())
            fail(where, expected(text::Say("hdbpack", "an object {\"word\", \"jid\"}"), v));
        onlyKeys(v, {"word", "jid"}, where);
        KeywordDesc kw;
        kw.word = text(required(v, "word", where), at(where, "word"), 110);
        // Only the test trims; the word is stored with its blanks as given.
        if (text::Trim(kw.word).empty())
            fail(at(where, "word"), text::Say("hdbpack", "a keyword cannot be blank"));
        kw.jid = static_cast<std::int32_t>(
            integer(required(v, "jid", where), at(where, "jid"), INT32_MIN, INT32_MAX));
        db.keywords.push_back(std::move(kw));
    }

    // A top-level index lists the JIDs that get entries; it replaces the per-object flags.
    if (const json* ix = member(m, "index")) {
        // A missing index keeps the per-object flags, but an empty array clears them all, so
        // arrayOf() would not do here: it treats the two alike.
        if (!ix->is_array()) fail("index", expected(text::Say("hdbpack", "an array of JIDs"), *ix));
        // A set, so a JID listed twice has no further effect.
        std::set<std::int32_t> jids;
        for (std::size_t i = 0; i < ix->size(); ++i) {
            std::string where = "index[" + std::to_string(i) + "]";
            auto jid = static_cast<std::int32_t>(integer((*ix)[i], where, INT32_MIN, INT32_MAX));
            bool any = false;
            for (const auto& d : db.objects)
                any = any || d.jid == jid;
            if (!any)
                fail(where, text::Arg(text::Say("hdbpack", "no object has JID %1"),
                                      {std::to_string(jid)}));
            jids.insert(jid);
        }
        // Matching is by number alone, so JID 7 selects both a note and a topic that carry it.
        // Entries still follow the order of the objects, not that of this list.
        for (auto& d : db.objects)
            d.indexed = jids.count(d.jid) > 0;
    }
    return db;
}

// The error leaves out the manifest's path, because main() puts it in front of every
// ManifestError.
Database readManifestFile(const std::string& path) {
    auto bytes = files::ReadFile(path);
    if (!bytes)
        throw ManifestError(
            text::Arg(text::Say("hdbpack", "cannot read it: %1"), {whyUnreadable(path)}));
    // A bare name such as "m.json" has an empty parent path, so the current directory is passed as
    // ".".
    auto base = std::filesystem::path(path).parent_path().string();
    return readManifest(*bytes, base.empty() ? "." : base);
}

} // namespace hdbpack
