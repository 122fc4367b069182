// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/hdb/topic.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/files/files.h"
#include "platform/text/vbstring.h"

namespace orb::hdb {

TopicEntry TopicEntryOf(const RecordReader& file, std::span<const std::int32_t> entryRecords) {
    // Each entry's records are read as they come, but a text only once it is known to be the
    // one that stays: reading every earlier entry's text too would make a file with many
    // entries for one JID cost their number times the text's length. The entry before a broken
    // one keeps its text, as reading them all in turn would have.
    TopicEntry e;
    files::Record rec;
    for (const std::int32_t recno : entryRecords) {
        if (!file.read(recno, rec)) return e;
        e.lastEntry = decodeIndexEntry(rec);
        if (!file.read(e.lastEntry->TopicRecNo, rec)) return e;
        e.lastTopic = decodeTopic(rec);
        if (!file.hasBytes(files::RecordOffset(e.lastEntry->TextFirstRec), e.lastEntry->TextLength))
            return e;
        e.text = e.lastEntry;
    }
    e.complete = true;
    return e;
}

namespace {

// Through the descriptor gDBFile was opened and checked with, not by name again.
class DatabaseRecords final : public RecordReader {
  public:
    explicit DatabaseRecords(const files::RecordFile& f) : f_(f) {}
    bool read(std::int64_t recno, files::Record& out) const override { return f_.read(recno, out); }
    bool hasBytes(std::int64_t offset, std::int64_t length) const override {
        return f_.hasBytes(offset, length);
    }

  private:
    const files::RecordFile& f_;
};

} // namespace

void GetTopic(orb::state::ViewerState& g, TopicEditor& editor) {
    if (!g.gDBFile.isOpen()) return;
    const std::int64_t count =
        std::min<std::int64_t>({g.gIndexCount, std::int64_t(g.gIndexJID.size()) - 1,
                                std::int64_t(g.gIndexRecNo.size()) - 1});
    std::vector<std::int32_t> entries;
    for (std::int64_t i = 1; i <= count; ++i)
        if (g.gIndexJID[i] == g.gJID) entries.push_back(g.gIndexRecNo[i]);
    const TopicEntry e = TopicEntryOf(DatabaseRecords(g.gDBFile), entries);
    if (e.lastEntry) g.gIndexEntry = *e.lastEntry;
    if (e.lastTopic) g.gTopic = *e.lastTopic;
    if (e.text) {
        auto text =
            g.gDBFile.readBytes(files::RecordOffset(e.text->TextFirstRec), e.text->TextLength);
        if (!text) return;
        g.gTopicText = std::move(*text);
    }
    // With no entry at all the text and topic record of the call before are used again.
    if (!e.complete) return;
    if (g.gTopic.Kind == "t") {
        g.gCurrentKey = "_t" + text::LngStr(g.gJID);
        g.gFontSize = g.gTopic.FontSize;
        g.gFontName = text::Trim(g.gTopic.FontName);
        if (g.gFontName.empty() || g.gFontSize <= 6) {
            g.gFontName = "Arial";
            g.gFontSize = 10;
        }
        editor.setTextRTF(text::RTrim(g.gTopicText));
    } else if (g.gTopic.Kind == "n") {
        g.gCurrentKey = "_n" + text::LngStr(g.gJID);
        g.gNoteText = text::RTrim(g.gTopicText);
    }
}

std::string StripTags(std::string_view in) {
    std::string t(in);
    t.push_back('<');
    const std::size_t n = t.size();
    std::string result;
    result.reserve(n);
    std::size_t s = 0; // 0-based copy position
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] != '<') continue;
        const std::size_t c = t.find('>', i);
        if (c == std::string::npos) {
            result.append(t, s, n - 1 - s);
            break;
        }
        std::string_view caption;
        if (i + 1 < n && (t[i + 1] == 'j' || t[i + 1] == 'J')) {
            // Only a comma inside the tag counts; looking past its end would make every
            // comma-less jump tag rescan the rest of the text.
            const std::size_t comma = std::string_view(t).substr(i, c - i).find(',');
            const std::size_t from = i + 4;
            if (comma != std::string_view::npos && i + comma > from)
                caption = std::string_view(t).substr(from, i + comma - from);
        }
        result.append(t, s, i - s);
        result.append(caption);
        s = c + 1;
        i = c;
    }
    return result;
}

void KillTempFiles(const orb::state::ViewerState& g) {
    files::KillMatching(g.gTmpDir, "orb??");
    files::KillMatching(g.gTmpDir, "orb??.*");
}

} // namespace orb::hdb
