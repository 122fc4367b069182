// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-text index of a database's topics and notes, and ranked queries over it. One
// Xapian database per HDB file under the cache directory; it carries a stamp of the file it
// was built from (canonical path, size, modification time), and one whose stamp does not
// match, or that cannot be opened, is built again, never trusted.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::find {

// The file an index is valid for.
struct Stamp {
    std::string CanonicalPath;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    // As stored with the index; it names the index format too, so an index of an older
    // format is stale as well.
    std::string text() const;
};
// nullopt when the file cannot be looked at.
std::optional<Stamp> StampOf(const std::string& dbPath);

// The user's cache directory for indexes: the desktop's cache location + "/orb/find".
std::string DefaultCacheRoot();
// The folder of the index of dbPath under root: one per database path.
std::string IndexDir(const Stamp& stamp, const std::string& root);

// Counted by the builder as it goes; read from any thread.
struct Progress {
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
};

enum class BuildStatus { Built, Cancelled, Failed };

// Builds the index of dbPath under root: in a folder of its own, moved into place when it is
// complete, so a reader never sees half an index. One build of a database runs at a time,
// in any process: a second waits for the first and takes what it built. cancel is looked at
// while waiting and before each document. why, when given, gets the system's reason a build
// failed ("No space left on device"), where it is known.
BuildStatus BuildIndex(const std::string& dbPath, const std::string& root,
                       const std::atomic<bool>& cancel, Progress* progress = nullptr,
                       std::string* why = nullptr);

// One result of a query, best first. Texts are code page 1252 except Snippet.
struct Hit {
    int Rank = 0; // from 1
    std::int32_t JID = 0;
    char Kind = 't';
    std::string ClassName;
    std::string Title;
    // UTF-8, escaped for HTML, each hit between kMarkOpen and kMarkClose.
    std::string Snippet;
};
inline constexpr char kMarkOpen = '\x01';
inline constexpr char kMarkClose = '\x02';

// The snippet as plain UTF-8 text with the hits between open and close.
std::string SnippetText(std::string_view snippet, std::string_view open, std::string_view close);
// The snippet as rich text (UTF-8 HTML) with the hits between open and close tags.
std::string SnippetHtml(std::string_view snippet, std::string_view open, std::string_view close);

class Index {
  public:
    // The index of dbPath under root when it is there, opens and matches the file as it is
    // now; nullptr otherwise.
    static std::unique_ptr<Index> Open(const std::string& dbPath, const std::string& root);
    ~Index();

    // The best `limit` topics and notes for a query: words (all of them must occur, stemmed
    // forms count), "phrases", prefix*, AND/OR/NOT, -word, title:word and class:word. A query the
    // parser cannot read is taken as plain words; an empty one finds nothing. The patterns
    // (prefix*) of a query stand for its most frequent words: 200 for a single pattern, and
    // 1,000 shared out evenly for many; when the patterns match more than 20,000 words in all,
    // for their first words in alphabetical order. A query keeps its first 64 words and
    // patterns, and past the first 32 patterns a pattern is read as the word before its "*".
    // capped, when given, says whether any of this cut the query: a pattern stood for more
    // words than it was given, or the query lost words or patterns.
    std::vector<Hit> Search(std::string_view queryUtf8, std::size_t limit,
                            bool* capped = nullptr) const;
    std::size_t DocumentCount() const;

  private:
    struct Impl;
    explicit Index(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace orb::find
