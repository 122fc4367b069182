// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export/unpack.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/rtf/rtf.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "viewer/export/folder.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/records.h"
#include "viewer/state/viewer_state.h"

namespace orb::exporting {
namespace {

namespace fs = std::filesystem;
namespace kind = hdb::kind;
using Json = nlohmann::ordered_json;

// Manifest strings have to pass through here: the JSON library throws on dump when a string is not
// valid UTF-8, and a single cp1252 accented letter is not.
std::string utf8(std::string_view cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

std::string jidName(char prefix, std::int32_t jid) {
    return std::string(1, prefix) + text::LngStr(jid);
}

// A picture's file type by its first bytes, so the file opens where it lands; the viewer
// itself reads any of them whatever the name.
std::string pictureExtension(std::string_view bytes) {
    // Each signature is compared with as many leading bytes as it has itself. Data shorter than a
    // signature gives a shorter substr and cannot match, so empty or truncated pictures drop
    // through to the default at the end.
    const struct {
        std::string_view magic, extension;
    } kinds[] = {{"BM", ".bmp"},
                 {"GIF8", ".gif"},
                 {"\xFF\xD8\xFF", ".jpg"},
                 {"\x89PNG", ".png"},
                 {std::string_view("\0\0\1\0", 4), ".ico"},
                 {"\xD7\xCD\xC6\x9A", ".wmf"}};
    for (const auto& k : kinds)
        if (bytes.substr(0, k.magic.size()) == k.magic) return std::string(k.extension);
    return ".bmp";
}

// The extension the viewer gives an attached file of this type; ".bin" for one without.
std::string attachedExtension(std::int16_t type) {
    const std::string_view ext = hdb::AttachedExtension(type);
    return ext.empty() ? ".bin" : std::string(ext);
}

// One file to be written. Its path is the same string the manifest gives under "file", and its
// bytes are the stored ones without conversion.
struct SourceFile {
    std::string path; // relative to the folder
    std::string bytes;
};

// Gathers the whole output in memory before anything is written: each step reads records through
// g_ and adds one section to manifest_, while objects() also fills files_ by way of content().
// What cannot be carried over goes to the caller's warning list. Both references must outlive the
// object, and Manifest() and Files() have their content only after Collect() has run.
class Sources {
  public:
    Sources(state::ViewerState& g, std::vector<std::string>& warnings) : g_(g), warn_(warnings) {}

    // The order matters twice. objects() compares against the font from header(), the names from
    // classes() and the entries from indexEntries(), so it must come after all three. The
    // manifest's JSON type also keeps insertion order, so the calls fix the order of sections:
    // font, info, classes, objects, keywords.
    void Collect() {
        header();
        classes();
        indexEntries();
        objects();
        keywords();
    }
    std::string Manifest() const { return manifest_.dump(2) + "\n"; }
    const std::vector<SourceFile>& Files() const { return files_; }

  private:
    // An unreadable record becomes nullopt, which the loops over record ranges treat as a gap to
    // step over, so one bad record does not end the export.
    std::optional<files::Record> record(std::int64_t recno) const {
        files::Record r;
        if (!g_.gDBFile.read(recno, r)) return std::nullopt;
        return r;
    }

    void header() {
        const hdb::HDBHeader& h = g_.gHeader;
        fontName_ = text::Trim(h.FontName);
        fontSize_ = h.FontSize;
        Json font = Json::object();
        if (!fontName_.empty()) font["name"] = utf8(fontName_);
        if (fontSize_ >= 1) {
            font["size"] = fontSize_;
        } else {
            warn_.push_back(
                text::Arg(text::Say("orb::exporting", "the header's font size %1 is no size; the "
                                                      "sources give none (10)"),
                          {std::to_string(fontSize_)}));
            // The manifest leaves the size out, but content() still needs a value to compare topic
            // fonts with, so the fallback is set only after the warning has quoted the stored
            // number.
            fontSize_ = 10;
        }
        if (fontName_.empty()) fontName_ = "Arial"; // what hdbpack takes without a name
        manifest_["font"] = font;
        Json info = Json::array();
        // The list always gets three entries; an unreadable record contributes an empty string, so
        // the later lines keep their positions.
        for (int r = 7; r <= 9; ++r) {
            const auto rec = record(r);
            info.push_back(utf8(rec ? text::RTrim(hdb::decodeInfoLine(*rec).Text) : ""));
        }
        manifest_["info"] = info;
    }

    void classes() {
        Json list = Json::array();
        // The range includes its last record, and a last number below the first simply gives an
        // empty list.
        for (std::int64_t r = g_.gHeader.ClassFirst; r <= g_.gHeader.ClassLast; ++r) {
            const auto rec = record(r);
            if (!rec) continue;
            const hdb::HDBClass c = hdb::decodeClass(*rec);
            if (c.RecordType != kind::Class) continue;
            const std::string name = text::RTrim(c.Name);
            // The key is the name cut to 44 characters, while the manifest gets it in full. A
            // class name of 50 characters is thus matched by objects that carry its first 44. The
            // second trim is needed because the cut can leave a blank at the end, and objects()
            // looks up trimmed names.
            classKeys_.insert(text::RTrim(text::Left(name, 44)));
            list.push_back(utf8(name));
        }
        manifest_["classes"] = list;
    }

    // The entry GetTopic reads for each JID: the last one.
    void indexEntries() {
        for (std::int32_t i = 1; i <= g_.gIndexCount; ++i)
            if (const auto rec = record(g_.gIndexRecNo[static_cast<std::size_t>(i)]))
                entries_[g_.gIndexJID[static_cast<std::size_t>(i)]] = hdb::decodeIndexEntry(*rec);
    }

    // The kind letter expected for an object type. It serves both to choose which object owns a
    // JID's text and to decide whether content() must state the kind explicitly.
    static std::string defaultKind(std::int16_t type) {
        return type == kind::Topic     ? "t"
               : type == kind::Note    ? "n"
               : type == kind::Picture ? "b"
                                       : "a";
    }

    void objects() {
        struct Object {
            hdb::HDBObject rec;
            std::string title;
        };
        std::vector<Object> list;
        for (std::int64_t r = g_.gHeader.ObjectFirst; r <= g_.gHeader.ObjectLast; ++r) {
            const auto rec = record(r);
            if (!rec) continue;
            const hdb::HDBObject o = hdb::decodeObject(*rec);
            if (!hdb::objectKeyPrefix(o.ObjectType)) continue; // no object: the viewer skips it
            const std::string title = text::RTrim(o.Title);
            if (!classKeys_.count(text::RTrim(o.ClassName))) {
                warn_.push_back(text::Arg(text::Say("orb::exporting",
                                                    "object %1 \"%2\" is in no class, so not in "
                                                    "the tree; left out"),
                                          {std::to_string(o.JID), utf8(title)}));
                continue;
            }
            list.push_back({o, title});
        }
        // Each JID's text goes to one object: the last whose kind its index record names,
        // else the last with that JID; the others get no entry of their own, as GetTopic
        // would read the same text for them anyway.
        struct Owner {
            std::size_t object = 0;
            bool fits = false;
        };
        std::map<std::int32_t, Owner> owner;
        // Only JIDs with an index entry get an owner, which is what lets content() use
        // entries_.at() without a check of its own.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::int32_t jid = list[i].rec.JID;
            const auto entry = entries_.find(jid);
            if (entry == entries_.end()) continue;
            const auto topic = record(entry->second.TopicRecNo);
            const bool fits =
                topic && hdb::decodeTopic(*topic).Kind == defaultKind(list[i].rec.ObjectType);
            const auto it = owner.find(jid);
            // A fitting object always takes over, an unfitting one only from another unfitting
            // one. With objects 0 (fits), 1 (does not) and 2 (fits) on one JID, the owner goes 0,
            // 0, 2; if none fits it ends as 2 as well, being the last.
            if (it == owner.end() || fits || !it->second.fits) owner[jid] = {i, fits};
        }
        std::set<std::int32_t> named;
        Json objects = Json::array();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const hdb::HDBObject& o = list[i].rec;
            // Only objects kept in the list count as named. A JID whose sole object was dropped
            // for its class therefore gets a second warning below, about its index entry.
            named.insert(o.JID);
            Json j;
            const char* type = hdb::ObjectTypeName(o.ObjectType);
            // A type without a name is written as its number, so it is not lost.
            j["type"] = type ? Json(type) : Json(o.ObjectType);
            j["class"] = utf8(text::RTrim(o.ClassName));
            j["title"] = utf8(list[i].title);
            j["jid"] = o.JID;
            const auto own = owner.find(o.JID);
            // The tests run left to right, so content() is called for the owner alone and a shared
            // text yields one file. When it returns false it has not yet touched j, so the empty
            // text and the false index below are not mixed with a "file" key.
            if (own == owner.end() || own->second.object != i || !content(o, list[i].title, j)) {
                j["text"] = "";
                j["index"] = false;
            }
            objects.push_back(std::move(j));
        }
        manifest_["objects"] = objects;
        for (const auto& [jid, entry] : entries_)
            if (!named.count(jid))
                warn_.push_back(text::Arg(text::Say("orb::exporting",
                                                    "JID %1 has an index entry but no object in "
                                                    "the tree; left out"),
                                          {std::to_string(jid)}));
    }

    // The stored text of object o as its file; false when it cannot be read.
    bool content(const hdb::HDBObject& o, const std::string& title, Json& j) {
        const hdb::HDBIndexEntry& entry = entries_.at(o.JID);
        const auto topicRec = record(entry.TopicRecNo);
        std::string bytes;
        // The negative length must be ruled out before the cast to size_t below, where -1 would
        // turn into an enormous size. The range is also checked before the buffer is allocated.
        if (!topicRec || entry.TextLength < 0 ||
            !g_.gDBFile.hasBytes(files::RecordOffset(entry.TextFirstRec), entry.TextLength)) {
            warn_.push_back(text::Arg(text::Say("orb::exporting",
                                                "the text of JID %1 cannot be read; its object "
                                                "is left without one"),
                                      {std::to_string(o.JID)}));
            return false;
        }
        bytes.resize(static_cast<std::size_t>(entry.TextLength));
        // A text of length zero is valid: there is nothing to read, and an empty file is still
        // produced for it.
        if (!bytes.empty() &&
            !g_.gDBFile.readAt(files::RecordOffset(entry.TextFirstRec), bytes.data(), bytes.size()))
            return false;
        const hdb::HDBTopic topic = hdb::decodeTopic(*topicRec);

        std::string path;
        bool raw = false;
        switch (o.ObjectType) {
        case kind::Topic:
            // RTF files are stored as they are; a topic stored as plain text is kept so too.
            raw = !rtf::isRtf(bytes);
            path = "topics/" + jidName('t', o.JID) + (raw ? ".orb" : ".rtf");
            break;
        case kind::Note:
            raw = true;
            path = "notes/" + jidName('n', o.JID) + ".txt";
            break;
        case kind::Picture:
            path = "pictures/" + jidName('b', o.JID) + pictureExtension(bytes);
            break;
        default:
            path = "files/" + jidName('a', o.JID) + attachedExtension(o.ObjectType);
            break;
        }
        // From here on nothing fails, so j is filled in only for a text that was really read.
        j["file"] = path;
        if (raw) j["raw"] = true;

        // The page font as the viewer takes it: an empty name or a size of 6 or less is
        // Arial 10, which the sources then say in so many words.
        std::string name = text::Trim(topic.FontName);
        std::int32_t size = topic.FontSize;
        if (name.empty() || size <= 0) {
            name = "Arial";
            size = 10;
        }
        // The font is stated only where it departs from the database's own, as completed by
        // header(). With Arial 10 there, a topic in Arial 10 gets no "font" key and one in Arial
        // 12 does.
        if (name != fontName_ || size != fontSize_)
            j["font"] = Json{{"name", utf8(name)}, {"size", size}};
        if (topic.Kind != defaultKind(o.ObjectType)) j["kind"] = utf8(topic.Kind);
        if (text::RTrim(topic.Title) != title)
            warn_.push_back(
                text::Arg(text::Say("orb::exporting", "JID %1 has the title \"%2\" in its index "
                                                      "record; the sources keep its tree title"),
                          {std::to_string(o.JID), utf8(text::RTrim(topic.Title))}));
        // The bytes are moved away here, so the checks that look at them, for RTF and for the
        // picture type, have to come earlier.
        files_.push_back({path, std::move(bytes)});
        return true;
    }

    void keywords() {
        Json list = Json::array();
        for (std::int64_t r = g_.gHeader.KeywordFirst; r <= g_.gHeader.KeywordLast; ++r) {
            const auto rec = record(r);
            if (!rec) continue;
            const hdb::HDBKeyword k = hdb::decodeKeyword(*rec);
            if (k.RecordType != kind::Keyword) continue;
            const std::string word = text::RTrim(k.Keyword);
            // Trimming both sides is just for the blank test; the word itself is trimmed on the
            // right alone and keeps any leading blanks.
            if (text::Trim(word).empty()) {
                warn_.push_back(
                    text::Arg(text::Say("orb::exporting", "a blank keyword for JID %1 is left out"),
                              {std::to_string(k.JID)}));
                continue;
            }
            list.push_back(Json{{"word", utf8(word)}, {"jid", k.JID}});
        }
        manifest_["keywords"] = list;
    }

    state::ViewerState& g_;
    std::vector<std::string>& warn_;
    Json manifest_;
    std::vector<SourceFile> files_;
    std::string fontName_;
    std::int32_t fontSize_ = 0;
    std::set<std::string> classKeys_;
    std::map<std::int32_t, hdb::HDBIndexEntry> entries_;
};

} // namespace

UnpackResult Unpack(const std::string& hdbPath, const std::string& folder) {
    UnpackResult result;
    state::ViewerState g;
    hdb::DbModel model;
    // A database that does not open ends the call before the folder is touched.
    if (!OpenDatabase(hdbPath, g, model, result)) return result;
    Sources sources(g, result.warnings);
    sources.Collect();
    const FolderRules rules{
        nullptr,
        text::Say("orb::exporting", "it is not empty; unpack writes into a new or empty folder")};
    // The callback returns an empty string for success and a message otherwise, which ends up in
    // result.error.
    result.error = WriteFolder(folder, rules, [&](const std::string& dir) -> std::string {
        auto put = [&](const std::string& name, const std::string& bytes) -> std::string {
            const fs::path p = fs::path(dir) / name;
            std::error_code ec;
            fs::create_directories(p.parent_path(), ec);
            // The file goes into dir, the directory handed to the callback, but the message names
            // the folder the user asked for.
            if (const int error = files::WriteWhole(p.string(), bytes))
                return CannotWrite((fs::path(folder) / name).string(), error);
            return {};
        };
        // The first file that cannot be written ends the loop, and the manifest is written last,
        // after every file it refers to.
        for (const SourceFile& f : sources.Files())
            if (std::string why = put(f.path, f.bytes); !why.empty()) return why;
        return put(kManifestName, sources.Manifest());
    });
    return result;
}

} // namespace orb::exporting
