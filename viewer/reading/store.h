// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What ORB remembers for its reader from one start to the next, in a folder of its own
// ($XDG_DATA_HOME/orb): the bookmarks in one file, and in another the places — the databases
// opened last, each with its last topic, scroll position and zoom, and the window's geometry.
// A file is read whole when the store loads and written whole under a scratch name, then
// renamed over the old one, so a write that fails leaves the old file as it was. A file that
// is not what the store wrote is set aside beside itself (NAME.damaged) and reported, and the
// store goes on without it. Texts are code page 1252 in memory and UTF-8 in the files; paths
// are bytes as the system names them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orb::reading {

struct Bookmark {
    std::string Database; // the database file's canonical path
    std::int32_t JID = 0;
    std::string Title;
    std::int32_t Scroll = 0; // the scroll bar's value
    bool operator==(const Bookmark&) const = default;
};

struct DatabasePlace {
    std::string Path;     // canonical
    std::int32_t JID = 0; // the topic shown last; 0: none yet
    std::string Title;    // of that topic
    std::int32_t Scroll = 0;
    int Zoom = 100; // percent
    bool operator==(const DatabasePlace&) const = default;
};

// The main window's place (its frame's top left) and the size inside its frame, in twips, and
// the slider's position.
struct WindowPlace {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Slider = 0;
    bool Maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

inline constexpr std::size_t kRecentDatabases = 10;

class Store {
  public:
    // folder: where the files are (made when first written); empty: nothing is read or
    // written, the store only keeps what it is told for as long as it lives.
    explicit Store(std::string folder = {});

    const std::string& Folder() const { return folder_; }
    // Reads both files, replacing what the store held. Returns a report for each file that
    // was set aside; none when all was well or there was nothing to read.
    std::vector<std::string> Load();

    // ---- bookmarks, saved at each change; false when the file could not be written
    const std::vector<Bookmark>& Bookmarks() const { return bookmarks_; }
    // Indices into Bookmarks() of the database's bookmarks, in the order they were added.
    std::vector<std::size_t> BookmarksOf(const std::string& database) const;
    bool AddBookmark(Bookmark b);
    bool RenameBookmark(std::size_t index, std::string title);
    bool RemoveBookmark(std::size_t index);

    // ---- places, saved by SavePlaces
    // The databases, the one opened last first.
    const std::vector<DatabasePlace>& Databases() const { return databases_; }
    // The first kRecentDatabases of them.
    std::vector<DatabasePlace> Recent() const;
    const DatabasePlace* Place(const std::string& database) const;
    // The database goes to the front, keeping what is known of it.
    void Opened(const std::string& database);
    void SetLastTopic(const std::string& database, std::int32_t jid, std::string title,
                      std::int32_t scroll);
    void SetZoom(const std::string& database, int percent);
    // Forgets a database (one that is gone).
    void Forget(const std::string& database);
    const std::optional<WindowPlace>& Window() const { return window_; }
    void SetWindow(const WindowPlace& w) { window_ = w; }
    bool SavePlaces();

    // The file names inside the folder.
    static constexpr const char* kBookmarksFile = "bookmarks.json";
    static constexpr const char* kPlacesFile = "places.json";

  private:
    DatabasePlace& placeOf(const std::string& database);
    bool saveBookmarks();
    std::string path(const char* file) const;

    std::string folder_;
    std::vector<Bookmark> bookmarks_;
    std::vector<DatabasePlace> databases_;
    std::optional<WindowPlace> window_;
};

// $XDG_DATA_HOME/orb, or ~/.local/share/orb where it is not set.
std::string DefaultFolder();
// The file's absolute path with no symbolic link, "." or ".." in it; the path as given when
// the file does not exist.
std::string CanonicalPath(const std::string& path);

} // namespace orb::reading
