// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/search.h"

#include <exception>

#include "platform/text/vbstring.h"
#include "viewer/window/search_logic.h"

namespace orb::window {

void SearchCommands::butSearch_Click() {
    view_.ShowSearchPanel();
}

void SearchCommands::mnuFind_Click() {
    butSearch_Click();
}

void SearchCommands::txtKeyword_Change() {
    if (auto row = SearchTyped(g, view_.KeywordText())) view_.SetKeywordRow(*row);
}

void SearchCommands::lstKeywords_DblClick() {
    if (!g.gDBFile.isOpen()) return;
    if (text::Trim(view_.SelectedKeyword()).empty()) return;
    view_.ClearTitles();
    butShowTopics_Click();
}

void SearchCommands::butShowTopics_Click() {
    view_.AddTitles(TopicsOfKeywordRow(g, view_.KeywordRow()));
}

void SearchCommands::lstTopicTitles_Click() {
    if (g.gDBFile.isOpen()) butViewTopic_Click();
}

void SearchCommands::butViewTopic_Click() {
    try {
        g.gTopicText.clear();
        const int row = view_.TitleRow();
        if (row < 0) return; // no title selected: nothing to show
        if (!ViewTopicRecord(g, view_.TitleItemData(row))) return;
        view_.GetTopic();
        // A slider at the far right hides the page; bring it back to the middle.
        if (auto v = ViewTopicSlider(view_.InnerWidth(), view_.SliderValue())) {
            view_.SetSliderValue(*v);
            view_.SetUI();
        }
        g.gLayoutBusy = state::False;
        view_.StartPageTimer();
    } catch (const std::exception&) {
        // Any failure ends the action; the page stays as it was.
    }
}

} // namespace orb::window
