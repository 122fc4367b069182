// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared text procedures: reading an object's stored text, removing the tags of a
// topic's text for print and export, and cleaning up the temporary files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "viewer/hdb/records.h"
#include "viewer/state/viewer_state.h"

namespace orb::hdb {

// The records and byte ranges of an open database file, as TopicEntryOf reads them.
class RecordReader {
  public:
    virtual ~RecordReader() = default;
    virtual bool read(std::int64_t recno, files::Record& out) const = 0;
    // Whether length bytes at offset lie inside the file.
    virtual bool hasBytes(std::int64_t offset, std::int64_t length) const = 0;
};

// Which index entry gives a JID its text, for the page and the find index alike. The JID's
// entries are read in index order and the last one wins; reading stops at the first entry
// whose index record or topic record cannot be read or whose text lies outside the file, and
// then the JID shows nothing new (what was read so far stays read).
struct TopicEntry {
    std::optional<HDBIndexEntry> lastEntry; // the last index record read
    std::optional<HDBTopic> lastTopic;      // the last topic record read
    std::optional<HDBIndexEntry> text;      // the entry whose text stands, when any
    bool complete = false;                  // every entry was read: the JID is shown
};
// entryRecords: the record numbers of the JID's index entries, in index order.
TopicEntry TopicEntryOf(const RecordReader& file, std::span<const std::int32_t> entryRecords);

// What GetTopic needs of the hidden rich text box that holds the current topic.
struct TopicEditor {
    virtual ~TopicEditor() = default;
    virtual void setTextRTF(const std::string& rtf) = 0;
};

// Reads the stored text of g.gJID (the last index entry for it wins) into g.gTopicText and
// makes it the current topic (editor, gCurrentKey, page font) or note (gNoteText). With no
// matching entry the text and topic record of the previous call are used again. Any failure
// ends it silently, keeping what was set so far.
void GetTopic(orb::state::ViewerState& g, TopicEditor& editor);

// The text without tags; a jump tag leaves its caption.
std::string StripTags(std::string_view text);
inline void StripTags(orb::state::ViewerState& g) {
    g.gTopicText = StripTags(std::string_view(g.gTopicText));
}

// Deletes gTmpDir's "orb" + two characters files, with or without an extension.
void KillTempFiles(const orb::state::ViewerState& g);

} // namespace orb::hdb
