// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/reading/store.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/translate.h"

namespace orb::reading {
namespace {

using nlohmann::json;

// Holds the reader's bookmarks and database places in memory and mirrors them in two JSON files.
// Load parses each file through small accessors that throw Damaged on a missing or mistyped value,
// and a list is replaced only once its whole file has parsed. A change to the bookmarks is written
// at once by saveBookmarks, whereas changes to the places wait in memory for SavePlaces. The order
// of databases_ carries meaning: Opened moves an entry to the front, and Recent takes its entries
// from there.
constexpr int kFormat = 1;
// Places beyond the recent ones keep a database's zoom and last topic a while longer.
constexpr std::size_t kKeptPlaces = 100;

// A file's contents did not have the shape the store writes.
struct Damaged {};

// The reference points into j, so it is good only while the parsed document lives.
const json& field(const json& j, const char* name) {
    if (!j.is_object() || !j.contains(name)) throw Damaged{};
    return j.at(name);
}
std::string text(const json& j, const char* name) {
    const json& v = field(j, name);
    if (!v.is_string()) throw Damaged{};
    return v.get<std::string>();
}
// Going through 64 bits lets the range check see a value such as 3000000000 and throw, where a
// direct narrowing would change it silently. A number written as 3.0 is refused too, since the
// parser keeps it as floating point.
std::int32_t number(const json& j, const char* name) {
    const json& v = field(j, name);
    if (!v.is_number_integer()) throw Damaged{};
    const auto n = v.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) throw Damaged{};
    return static_cast<std::int32_t>(n);
}
const json& list(const json& j, const char* name) {
    const json& v = field(j, name);
    if (!v.is_array()) throw Damaged{};
    return v;
}
// The match is exact: raising kFormat makes readFile set aside the files written with the former
// number, unless a conversion is added here.
void checkFormat(const json& j) {
    if (number(j, "format") != kFormat) throw Damaged{};
}

// Folders made for the store are the reader's alone.
bool makeFolder(const std::string& folder) {
    // Makes the parents first, as mkdir makes one level at a time. Starting at 1 skips the leading
    // slash: "/a/b" is cut at 2 and 4, giving "/a" and then "/a/b".
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        // A folder that is already there counts as made and keeps its own permissions.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

enum class Read { Missing, Done, Damaged };

// Reads `file` with `parse`; a file that does not parse is renamed out of the way.
template <class Parse>
Read readFile(const std::string& file, Parse parse, std::string& setAsideAs) {
    const std::optional<std::string> bytes = files::ReadFile(file);
    // Nothing to read is the normal first start, so it is neither renamed nor reported.
    if (!bytes) return Read::Missing;
    try {
        // Both kinds of exception end below, where nothing is undone; parse must therefore change
        // the store only after its last check.
        parse(json::parse(*bytes));
        return Read::Done;
    } catch (const json::exception&) {
    } catch (const Damaged&) {
    }
    // Earlier copies are kept by trying .damaged, .damaged.2, .damaged.3 and so on while FileLen
    // finds the name taken. The search ends at .damaged.999, which the rename then replaces if it
    // exists.
    std::string aside = file + ".damaged";
    for (int n = 2; files::FileLen(aside) && n < 1000; ++n)
        aside = file + ".damaged." + std::to_string(n);
    // An empty name tells report that the rename failed and the file is still in its place.
    setAsideAs = std::rename(file.c_str(), aside.c_str()) == 0 ? aside : std::string();
    return Read::Damaged;
}

std::string report(const std::string& what, const std::string& file, const std::string& aside) {
    const std::string in = text::utf8ToCp1252(file);
    if (aside.empty())
        return text::Arg(text::Tr("orb::reading",
                                  "ORB could not read %1 in %2, and could not set the file aside."),
                         {what, in});
    return text::Arg(
        text::Tr("orb::reading", "ORB could not read %1 in %2; it was set aside as %3."),
        {what, in, text::utf8ToCp1252(aside)});
}

} // namespace

Store::Store(std::string folder) : folder_(std::move(folder)) {}

std::string Store::path(const char* file) const {
    return files::JoinPath(folder_, file);
}

std::vector<std::string> Store::Load() {
    std::vector<std::string> reports;
    if (folder_.empty()) return reports;
    std::string aside;

    // Cleared before reading, so that a missing or damaged file leaves an empty list and not the
    // one held before.
    bookmarks_.clear();
    const std::string marks = path(kBookmarksFile);
    const Read b = readFile(
        marks,
        [&](const json& j) {
            checkFormat(j);
            // Collected apart from bookmarks_: if the third entry is bad, the two good ones before
            // it are not left behind as half a list.
            std::vector<Bookmark> read;
            for (const json& e : list(j, "bookmarks"))
                read.push_back({text(e, "database"), number(e, "jid"),
                                text::utf8ToCp1252(text(e, "title")), number(e, "scroll")});
            bookmarks_ = std::move(read);
        },
        aside);
    if (b == Read::Damaged)
        reports.push_back(report(text::Tr("orb::reading", "its bookmarks"), marks, aside));

    databases_.clear();
    window_.reset();
    const std::string places = path(kPlacesFile);
    const Read p = readFile(
        places,
        [&](const json& j) {
            checkFormat(j);
            std::vector<DatabasePlace> read;
            for (const json& e : list(j, "databases")) {
                DatabasePlace d{text(e, "path"), number(e, "jid"),
                                text::utf8ToCp1252(text(e, "title")), number(e, "scroll"),
                                number(e, "zoom")};
                read.push_back(std::move(d));
            }
            std::optional<WindowPlace> w;
            // A file without a window is valid and leaves window_ unset, but a window with a
            // missing or mistyped field condemns the whole file, its databases included.
            if (j.contains("window")) {
                const json& e = field(j, "window");
                const json& max = field(e, "maximized");
                if (!max.is_boolean()) throw Damaged{};
                w = WindowPlace{number(e, "left"),   number(e, "top"),    number(e, "width"),
                                number(e, "height"), number(e, "slider"), max.get<bool>()};
            }
            // From here on nothing throws Damaged, so databases and window are taken over
            // together.
            databases_ = std::move(read);
            window_ = w;
        },
        aside);
    if (p == Read::Damaged)
        reports.push_back(
            report(text::Tr("orb::reading", "the places it remembers"), places, aside));
    return reports;
}

// Compares the path byte for byte, so the caller must pass the same spelling that was stored. The
// indices hold until a bookmark is removed or Load runs.
std::vector<std::size_t> Store::BookmarksOf(const std::string& database) const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < bookmarks_.size(); ++i)
        if (bookmarks_[i].Database == database) out.push_back(i);
    return out;
}

// The bookmark stays in the list even when false comes back, and the next successful save writes
// it. Duplicates are not looked for.
bool Store::AddBookmark(Bookmark b) {
    bookmarks_.push_back(std::move(b));
    return saveBookmarks();
}

bool Store::RenameBookmark(std::size_t index, std::string title) {
    // An index out of range gives the same false as a failed write, but changes nothing.
    if (index >= bookmarks_.size()) return false;
    bookmarks_[index].Title = std::move(title);
    return saveBookmarks();
}

bool Store::RemoveBookmark(std::size_t index) {
    if (index >= bookmarks_.size()) return false;
    // Later bookmarks move down by one, so indices fetched earlier from BookmarksOf must be
    // fetched again.
    bookmarks_.erase(bookmarks_.begin() + static_cast<std::ptrdiff_t>(index));
    return saveBookmarks();
}

bool Store::saveBookmarks() {
    if (folder_.empty()) return true;
    json list = json::array();
    for (const Bookmark& b : bookmarks_)
        list.push_back({{"database", b.Database},
                        {"jid", b.JID},
                        {"title", text::cp1252ToUtf8(b.Title)},
                        {"scroll", b.Scroll}});
    const json j = {{"format", kFormat}, {"bookmarks", list}};
    // The folder is made at each save, which covers the first one. Bytes that are not valid UTF-8
    // are replaced in the output; with the library's default handling, dump would throw on them.
    return makeFolder(folder_) &&
           files::WriteWhole(path(kBookmarksFile),
                             j.dump(1, '\t', false, json::error_handler_t::replace) + "\n") == 0;
}

std::vector<DatabasePlace> Store::Recent() const {
    const std::size_t n = std::min(databases_.size(), kRecentDatabases);
    return {databases_.begin(), databases_.begin() + static_cast<std::ptrdiff_t>(n)};
}

// The pointer leads into databases_. Opened, Forget, Load, and a SetZoom or SetLastTopic that adds
// an entry can leave it dangling.
const DatabasePlace* Store::Place(const std::string& database) const {
    for (const DatabasePlace& d : databases_)
        if (d.Path == database) return &d;
    return nullptr;
}

// An unknown database is added at the back, so that noting its zoom or topic does not make it the
// most recent. The reference holds only until the list changes.
DatabasePlace& Store::placeOf(const std::string& database) {
    for (DatabasePlace& d : databases_)
        if (d.Path == database) return d;
    DatabasePlace d;
    d.Path = database;
    databases_.push_back(std::move(d));
    return databases_.back();
}

void Store::Opened(const std::string& database) {
    // Has to be a copy, because Forget erases the original before the insertion. Opening C in A,
    // B, C gives C, A, B with C's topic and zoom kept.
    DatabasePlace d = placeOf(database);
    Forget(database);
    databases_.insert(databases_.begin(), std::move(d));
    if (databases_.size() > kKeptPlaces) databases_.resize(kKeptPlaces);
}

void Store::SetLastTopic(const std::string& database, std::int32_t jid, std::string title,
                         std::int32_t scroll) {
    DatabasePlace& d = placeOf(database);
    d.JID = jid;
    d.Title = std::move(title);
    d.Scroll = scroll;
}

void Store::SetZoom(const std::string& database, int percent) {
    placeOf(database).Zoom = percent;
}

void Store::Forget(const std::string& database) {
    std::erase_if(databases_, [&](const DatabasePlace& d) { return d.Path == database; });
}

bool Store::SavePlaces() {
    if (folder_.empty()) return true;
    json list = json::array();
    for (const DatabasePlace& d : databases_)
        list.push_back({{"path", d.Path},
                        {"jid", d.JID},
                        {"title", text::cp1252ToUtf8(d.Title)},
                        {"scroll", d.Scroll},
                        {"zoom", d.Zoom}});
    json j = {{"format", kFormat}, {"databases", list}};
    // Left out when no window was set, which Load accepts.
    if (window_)
        j["window"] = {{"left", window_->Left},     {"top", window_->Top},
                       {"width", window_->Width},   {"height", window_->Height},
                       {"slider", window_->Slider}, {"maximized", window_->Maximized}};
    return makeFolder(folder_) &&
           files::WriteWhole(path(kPlacesFile),
                             j.dump(1, '\t', false, json::error_handler_t::replace) + "\n") == 0;
}

std::string DefaultFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over in favour of the home folder.
    if (data && data[0] == '/') return std::string(data) + "/orb";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/orb";
}

std::string CanonicalPath(const std::string& path) {
    // realpath needs room for PATH_MAX bytes when it is handed a buffer.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

} // namespace orb::reading
