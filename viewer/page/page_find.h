// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding a text in the page's reading text, as the find bar under the page does: every
// place it occurs, letter case aside (code page 1252's letters, accented ones too), in
// reading order, not overlapping.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/page/page_text.h"

namespace orb::page {

// from..to offsets of the reading text.
using TextRange = std::pair<std::size_t, std::size_t>;

std::vector<TextRange> FindInText(std::string_view text, std::string_view needle,
                                  bool matchCase = false);

// The count the bar shows: "3 of 12" for the third of twelve, "No matches" for none.
std::string MatchCount(std::size_t current, std::size_t count);

} // namespace orb::page
