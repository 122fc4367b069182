// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The topics and notes of a database as the find index reads them: through handles of its
// own (never the viewer's gDBFile, which the window's thread uses), one text per JID as
// GetTopic would show it, damaged records skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/files.h"
#include "viewer/hdb/topic.h"

namespace orb::find {

// What one JID of the topic index leads to. Texts are code page 1252.
struct TopicText {
    std::int32_t JID = 0;
    char Kind = 't'; // 't' topic, 'n' note
    std::string Title;
    std::string ClassName; // empty when no object of the tree names the JID
    std::string Text;      // the plain text a reader sees
};

// Where a stored text lies, to read it again for a snippet.
struct TextPlace {
    char Kind = 't';
    std::int64_t Offset = 0;
    std::int64_t Length = 0;
};

// The words a reader sees of a topic's tagged text, as the page lays them out: the text
// between the tags, each label's caption with the blank after it, raised and lowered text,
// a literal block as it stands. A tab or a button stands between two words as a blank, so
// the words on either side stay apart.
std::string ReaderText(std::string_view tagged);

// The text a reader sees of stored bytes: a topic's rich text as the editor gives it, read
// as the page reads it (ReaderText); a note as the note window shows it.
std::string PlainText(char kind, std::string_view stored);

// A database file read at byte positions through one handle of its own.
class ByteFile : public hdb::RecordReader {
  public:
    ByteFile() = default;
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    std::int64_t length() const { return length_; }
    // False when the range does not lie wholly inside the file.
    bool read(std::int64_t offset, std::int64_t length, std::string& out) const;
    bool read(std::int64_t recno, files::Record& out) const override;
    bool hasBytes(std::int64_t offset, std::int64_t length) const override;
    // A stored text again, as PlainText gives it.
    std::optional<std::string> plainText(const TextPlace& place) const;

  private:
    int fd_ = -1;
    std::int64_t length_ = 0;
};

class TopicSource {
  public:
    // Opens and loads the database at path; false when it cannot be opened or is not valid.
    bool open(const std::string& path);
    // The documents to read: one per JID of the topic index, in the order of their last
    // entries.
    std::size_t count() const { return entries_.size(); }
    // Document i as GetTopic shows it (hdb::TopicEntryOf decides which entry that is), or
    // nullopt for one GetTopic shows nothing of (its records damaged: unreadable, past the
    // end of the file) or that is no topic or note. place, when given, says where its text
    // lies.
    std::optional<TopicText> read(std::size_t i, TextPlace* place = nullptr) const;

  private:
    ByteFile file_;
    // For each document, the record numbers of its JID's index entries, in index order.
    std::vector<std::vector<std::int32_t>> entries_;
    std::unordered_map<std::string, std::string> classOf_; // tree key -> class name
};

} // namespace orb::find
