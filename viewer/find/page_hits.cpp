// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/find/page_hits.h"

#include <xapian.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/text/codepage.h"
#include "viewer/find/query_words.h"

namespace orb::find {
namespace {

// Turns a query into stems and prefixes, then tests the words of a page's text operations against
// them and boxes those that match. The query is UTF-8 and the page text code page 1252, so a page
// word is converted first and then lower-cased and stemmed just as the query's words were. The
// boxes come out in reading order, which lets StepHit walk them by index.
std::string lower(std::string_view utf8) {
    return Xapian::Unicode::tolower(std::string(utf8));
}

// Letters and digits of code page 1252 (UTF-8 bytes 0x80 and up count as letters in a
// query; in page text the code page's letters from 0xC0 do, and its few others below).
bool wordByte(unsigned char c) {
    return std::isalnum(c) || c >= 0xC0 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A ||
           c == 0x9C || c == 0x9E || c == 0x9F || c == 0xAA || c == 0xB5 || c == 0xBA;
}

} // namespace

HitMatcher::HitMatcher(std::string_view q) {
    bool skipNext = false;
    std::size_t i = 0;
    while (i < q.size()) {
        const auto c = static_cast<unsigned char>(q[i]);
        if (!IsQueryWordByte(c)) {
            // A '-' excludes only where a word could begin; in "well-known" it just parts two
            // words, and both mark hits.
            if (c == '-' && i + 1 < q.size() &&
                (i == 0 || q[i - 1] == ' ' || q[i - 1] == '(' || q[i - 1] == '"'))
                skipNext = true;
            ++i;
            continue;
        }
        const std::size_t j = QueryWordEnd(q, i);
        const std::string_view word = q.substr(i, j - i);
        const bool prefix = j < q.size() && q[j] == '*';
        const bool field = j < q.size() && q[j] == ':';
        i = j;
        // Only the field name is dropped. skipNext stays set, so in -title:foo the exclusion still
        // reaches foo.
        if (field) continue;
        if (IsOperator(word)) {
            skipNext = word == "NOT";
            continue;
        }
        if (skipNext) {
            skipNext = false;
            continue;
        }
        if (prefix)
            prefixes_.push_back(lower(word));
        else
            stems_.insert(QueryStemmer()(lower(word)));
    }
}

bool HitMatcher::matches(std::string_view word) const {
    const std::string w = lower(text::cp1252ToUtf8(word));
    // Prefixes are held against the unstemmed word: runn* marks "running", though its stem "run"
    // is too short to match.
    for (const std::string& p : prefixes_)
        if (w.compare(0, p.size(), p) == 0) return true;
    return !stems_.empty() && stems_.count(QueryStemmer()(w));
}

std::vector<HitBox> PageHits(const page::PageOps& ops, const page::FontMetrics& metrics,
                             const HitMatcher& matcher) {
    std::vector<HitBox> boxes;
    if (matcher.empty()) return boxes;
    for (const page::PageOp& op : ops) {
        if (op.Op != page::PageOp::Kind::Text) continue;
        const std::string_view t = op.Text;
        std::size_t i = 0;
        while (i < t.size()) {
            if (!wordByte(static_cast<unsigned char>(t[i]))) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < t.size() && wordByte(static_cast<unsigned char>(t[j])))
                ++j;
            if (matcher.matches(t.substr(i, j - i))) {
                // Both edges are measured from the start of the text: for "cat" in "a cat", the
                // widths of "a " and "a cat".
                const double x = op.X + metrics.TextWidth(op.Font, t.substr(0, i));
                const double x2 = op.X + metrics.TextWidth(op.Font, t.substr(0, j));
                boxes.push_back({x, op.Y, x2, op.Y2});
            }
            i = j;
        }
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](const HitBox& a, const HitBox& b) {
        return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
    });
    return boxes;
}

int StepHit(int count, int current, int step) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) return step > 0 ? 0 : count - 1;
    // Adding count before the second % keeps the result from going negative: with 5 hits, -1 from
    // 0 gives -1, then 4.
    return ((current + step) % count + count) % count;
}

int ScrollValueFor(const HitBox& box, int value, double viewHeight, int max, int stepTwips) {
    const double top = double(value) * stepTwips;
    if (box.Y >= top && box.Y2 <= top + viewHeight) return value;
    // With steps of 240, a box at 1000 gives 4 - 1 = 3, so the view starts at 720.
    const int to = static_cast<int>(std::floor(box.Y / stepTwips)) - 1;
    return std::clamp(to, 0, std::max(0, max));
}

} // namespace orb::find
