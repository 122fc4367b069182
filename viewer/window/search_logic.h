// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyword search without its window: the type-ahead search over the keyword table, the
// titles Show Topics lists for a keyword row, and the record View Topic reads. The window
// applies the results to lstKeywords, lstTopicTitles, the slider and the page timer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/state/viewer_state.h"

namespace orb::window {

// The row of lstKeywords to select for t (already trimmed and lower-cased), or nullopt when
// the selection does not move: fewer than three keywords. The keywords must be stored in
// ascending order of their lower-cased first 14 characters; they are probed by that binary
// search alone, so a text over 14 characters never matches and ends on the last probed row.
std::optional<int> SearchKey(const state::ViewerState& g, std::string_view t);

// txtKeyword_Change: the text as typed is trimmed and lower-cased; no search without an open
// database or with nothing left of the text.
std::optional<int> SearchTyped(const state::ViewerState& g, std::string_view typed);

struct TopicTitle {
    std::string Title;         // the full 80-character title, padded as stored
    std::int32_t TopicRecNo{}; // the item data of its row
};

// The titles Show Topics adds to the sorted lstTopicTitles for keyword row `row` (0-based),
// in the order they are added: the topics of that keyword and of the equal keywords below
// it. A title equal to the one added just before is skipped. The record buffers gIndexEntry
// and gTopic keep the last records read. An index entry whose records cannot be read is
// passed over. Empty for a row outside the list.
std::vector<TopicTitle> TopicsOfKeywordRow(state::ViewerState& g, int row);

// View Topic's reading: empties gTopicText, reads HDBTopic record topicRecNo into gTopic and
// sets gJID to its JID, which is returned. nullopt, with gJID unchanged, when the record
// cannot be read; the action then ends.
std::optional<std::int32_t> ViewTopicRecord(state::ViewerState& g, std::int32_t topicRecNo);

// The slider position View Topic sets when the slider stands at the far right (equal to the
// window's inner width, the page hidden): half the inner width, so the page shows again.
// nullopt when the slider stays; the window runs SetUI after a move.
std::optional<std::int32_t> ViewTopicSlider(double innerWidth, std::int32_t sliderValue);

} // namespace orb::window
