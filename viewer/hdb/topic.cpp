// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/hdb/topic.h"

#include <algorithm>
#include <optional>

#include "platform/files/files.h"
#include "platform/text/vbstring.h"

namespace orb::hdb {

void GetTopic(orb::state::ViewerState& g, TopicEditor& editor) {
    if (!g.gDBFile.isOpen()) return;
    const std::int64_t count =
        std::min<std::int64_t>({g.gIndexCount, std::int64_t(g.gIndexJID.size()) - 1,
                                std::int64_t(g.gIndexRecNo.size()) - 1});
    files::Record rec;
    // The last entry for the JID wins. Each entry's records are read as they come, but a text
    // only once it is known to be the one that stays: reading every earlier entry's text too
    // would make a file with many entries for one JID cost their number times the text's
    // length. An entry whose text lies outside the file ends GetTopic there, keeping the text
    // of the entry before it, as reading them all in turn would have.
    std::optional<HDBIndexEntry> held; // the entry whose text gTopicText is to hold
    // Through the descriptor gDBFile was opened and checked with, not by name again.
    auto textOf = [&](const HDBIndexEntry& e) {
        return g.gDBFile.readBytes(files::RecordOffset(e.TextFirstRec), e.TextLength);
    };
    auto endWithHeldText = [&] {
        if (!held) return;
        if (auto text = textOf(*held)) g.gTopicText = std::move(*text);
    };
    for (std::int64_t i = 1; i <= count; ++i) {
        if (g.gIndexJID[i] != g.gJID) continue;
        if (!g.gDBFile.read(g.gIndexRecNo[i], rec)) return endWithHeldText();
        g.gIndexEntry = decodeIndexEntry(rec);
        if (!g.gDBFile.read(g.gIndexEntry.TopicRecNo, rec)) return endWithHeldText();
        g.gTopic = decodeTopic(rec);
        if (!g.gDBFile.hasBytes(files::RecordOffset(g.gIndexEntry.TextFirstRec),
                                g.gIndexEntry.TextLength))
            return endWithHeldText();
        held = g.gIndexEntry;
    }
    if (held) {
        auto text = textOf(*held);
        if (!text) return;
        g.gTopicText = std::move(*text);
    }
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
