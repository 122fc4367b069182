// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a query's words stand on a laid-out page: the words of the page's recorded text that
// the query would find (the same stems, or the prefix of a prefix*), as boxes in twips, and
// stepping from one to the next. Needs no widgets: it reads the page's drawing list.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "viewer/page/surface.h"

namespace orb::find {

// The words of a query that mark hits; operators, field names and words after NOT or a
// leading '-' mark nothing.
class HitMatcher {
  public:
    HitMatcher() = default;
    explicit HitMatcher(std::string_view queryUtf8);
    bool empty() const { return stems_.empty() && prefixes_.empty(); }
    // word: one word of code page 1252 text.
    bool matches(std::string_view word) const;

  private:
    std::unordered_set<std::string> stems_;
    std::vector<std::string> prefixes_; // lower case UTF-8
};

struct HitBox {
    double X = 0, Y = 0, X2 = 0, Y2 = 0; // twips on the page
    bool operator==(const HitBox&) const = default;
};

// The hits among the page's text operations, top to bottom and left to right; each word is
// measured with the metrics the page was laid out with.
std::vector<HitBox> PageHits(const page::PageOps& ops, const page::FontMetrics& metrics,
                             const HitMatcher& matcher);

// The hit after (step 1) or before (step -1) current, round the page; current -1 means none
// yet, so the first step forward is the first hit and back the last. -1 when there are none.
int StepHit(int count, int current, int step);

// The scroll bar value that brings box into a viewport `viewHeight` twips high, one scroll
// step being stepTwips: value itself when the box is in view already, otherwise the box's
// line one step below the top. Clamped to 0..max.
int ScrollValueFor(const HitBox& box, int value, double viewHeight, int max, int stepTwips);

} // namespace orb::find
