// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search panel's commands: the toolbar's search button, the type-ahead search as
// txtKeyword changes, the titles of a keyword and the topic of a title. They reach the
// panel's controls through SearchView, so they run without any window at all.
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/state/viewer_state.h"
#include "viewer/window/search_logic.h"

namespace orb::window {

// The main window as the search commands see it.
class SearchView {
  public:
    virtual ~SearchView() = default;
    virtual std::string KeywordText() const = 0;     // txtKeyword.Text
    virtual std::string SelectedKeyword() const = 0; // lstKeywords.Text
    virtual int KeywordRow() const = 0;              // lstKeywords.ListIndex
    virtual void SetKeywordRow(int row) = 0;
    virtual void ClearTitles() = 0; // lstTopicTitles.Clear
    // AddItem on the sorted lstTopicTitles for each title in turn, each new row with its
    // record number as item data; all at once, so that many rows cost no more than sorting.
    virtual void AddTitles(std::vector<TopicTitle> titles) = 0;
    virtual int TitleRow() const = 0; // lstTopicTitles.ListIndex
    virtual std::int32_t TitleItemData(int row) const = 0;
    virtual void GetTopic() = 0;
    virtual int InnerWidth() const = 0; // ScaleWidth: the window's inner width
    virtual std::int32_t SliderValue() const = 0;
    virtual void SetSliderValue(std::int32_t value) = 0; // raises sldORB_Change
    virtual void SetUI() = 0;
    virtual void StartPageTimer() = 0; // tmrTextScan.Enabled = True
    // The tree hidden, tab 2 ("Search") selected, fraSearch shown.
    virtual void ShowSearchPanel() = 0;
};

class SearchCommands {
  public:
    SearchCommands(state::ViewerState& g, SearchView& view) : g(g), view_(view) {}

    // No test for an open database: the panel shows even before one is loaded.
    void butSearch_Click();
    // "Search for keywords...." does what the search button does.
    void mnuFind_Click();
    void txtKeyword_Change();
    void lstKeywords_DblClick();
    // Show Topics: the sorted list places each title; its record number travels with it.
    void butShowTopics_Click();
    void lstTopicTitles_Click();
    // View Topic: the topic becomes current and the page timer lays it out. It is not an
    // opening: no slot in Previous's ring (the tree and the status bar follow the page once it
    // is laid out).
    void butViewTopic_Click();

  private:
    state::ViewerState& g;
    SearchView& view_;
};

} // namespace orb::window
