// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/search_logic.h"

#include <algorithm>

#include "platform/text/vbstring.h"

namespace orb::window {
namespace {

// The search compares by character code; bytes above 0x7F sort after the ASCII letters.
int compareCodes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Plain char may be signed, which would put bytes above 0x7F before the letters.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Padding and letter case are dropped, so entries that differ only in these count as one keyword.
std::string groupKey(const state::KeywordEntry& k) {
    return text::LCase(text::Trim(k.Word));
}

} // namespace

std::optional<int> SearchKey(const state::ViewerState& g, std::string_view t) {
    const int rows = static_cast<int>(g.gKeywords.size()) - 1;
    const long n = static_cast<long>(t.size());
    // E(mid) against t; entry 0 holds no keyword and sorts before anything typed.
    auto compare = [&](int mid) {
        if (mid == 0) return -1;
        // The keyword is cut to the length of t, so 0 means that it begins with t.
        return compareCodes(
            text::LCase(text::Left(text::Trim(g.gKeywords[std::size_t(mid)].Word), n)), t);
    };

    // Signed arithmetic matters here: an empty table gives -2 and leaves at the next test.
    int high = rows - 1;
    if (high < 2) return std::nullopt;
    int low = 0, mid = high / 2;
    bool found = false;
    while (low <= high && !found) {
        const int c = compare(mid);
        if (c == 0) {
            found = true;
        } else if (c > 0) {
            high = mid - 1;
            mid = (low + high) / 2;
        } else {
            low = mid + 1;
            mid = (low + high) / 2;
        }
    }
    // Back to the entry before the run of matches; its number is the run's first row.
    if (found) {
        // Entry 0 never compares equal, so the walk back stops there at the latest. With alpha,
        // beta, bravo, delta, echo as entries 1 to 5 and t = "b", the first probe hits entry 2,
        // the walk ends on 1, and row 1 is beta.
        do
            --mid;
        while (compare(mid) == 0);
    }
    // Without a match mid equals high, the last probed entry below t: "c" in the same table gives
    // 3, the row of delta, the next keyword in order.
    return mid;
}

std::optional<int> SearchTyped(const state::ViewerState& g, std::string_view typed) {
    if (!g.gDBFile.isOpen()) return std::nullopt;
    const std::string t = text::LCase(text::Trim(typed));
    // An empty text would be a prefix of each keyword and would move the selection to the first
    // row.
    if (t.empty()) return std::nullopt;
    return SearchKey(g, t);
}

std::vector<TopicTitle> TopicsOfKeywordRow(state::ViewerState& g, int row) {
    std::vector<TopicTitle> out;
    const auto entries = static_cast<std::int64_t>(g.gKeywords.size()) - 1;
    if (row < 0 || row >= entries) return out;
    // Row 0 shows entry 1, because entry 0 holds no keyword.
    const std::size_t first = static_cast<std::size_t>(row) + 1;
    const std::string key = groupKey(g.gKeywords[first]);
    // The run grows downwards only; equal keywords above the chosen row are not added.
    std::size_t last = first;
    while (last + 1 < g.gKeywords.size() && groupKey(g.gKeywords[last + 1]) == key)
        ++last;

    // Index entries count from 1, so the end is gIndexCount + 1, held within both arrays; a
    // negative count gives 1 and the scan finds nothing.
    const auto indexEnd =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(g.gIndexCount, 0)) + 1,
                              std::min(g.gIndexJID.size(), g.gIndexRecNo.size()));
    // Kept across the keywords of the run, so a title repeated at the start of the next one is
    // skipped too; titles A, B, A still give three rows.
    std::string prev;
    files::Record rec;
    for (std::size_t j = first; j <= last; ++j) {
        const std::int32_t jid = g.gKeywords[j].JID; // the 16 bits, sign-extended
        for (std::size_t i = 1; i < indexEnd; ++i) {
            if (g.gIndexJID[i] != jid) continue;
            if (!g.gDBFile.read(g.gIndexRecNo[i], rec)) continue;
            g.gIndexEntry = hdb::decodeIndexEntry(rec);
            if (!g.gDBFile.read(g.gIndexEntry.TopicRecNo, rec)) continue;
            g.gTopic = hdb::decodeTopic(rec);
            // This form serves the comparison only; the row gets the title as stored.
            std::string s = text::LCase(text::RTrim(g.gTopic.Title));
            if (s != prev) {
                out.push_back({g.gTopic.Title, g.gIndexEntry.TopicRecNo});
                prev = std::move(s);
            }
        }
    }
    return out;
}

std::optional<std::int32_t> ViewTopicRecord(state::ViewerState& g, std::int32_t topicRecNo) {
    // Emptied before the read, so the old text is gone even when the record cannot be read.
    g.gTopicText.clear();
    files::Record rec;
    if (!g.gDBFile.read(topicRecNo, rec)) return std::nullopt;
    g.gTopic = hdb::decodeTopic(rec);
    g.gJID = g.gTopic.JID;
    return g.gJID;
}

std::optional<std::int32_t> ViewTopicSlider(double innerWidth, std::int32_t sliderValue) {
    if (innerWidth != sliderValue) return std::nullopt;
    // A width and slider of 9000 give 4500; integer division drops the half of an odd width.
    return text::CLng(innerWidth) / 2;
}

} // namespace orb::window
