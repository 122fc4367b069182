// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding in the page: Ctrl+F opens a bar under the page whose box finds what is typed as it
// is typed, letter case aside, in the page's reading text; every match is marked, the current
// one more strongly and in view, with its count ("3 of 12"). Enter and F3 go to the next,
// Shift with them to the one before, round the page; Escape closes the bar. While the bar is
// open, F3 is its own; closed, F3 steps through the find window's hits again.
#include <cstddef>
#include <string>
#include <vector>

#include "viewer/page/page_find.h"

namespace orb::window {

class frmorb;

// The bar's height, in twips, taken from the viewport's when the bar is open.
inline constexpr int kFindBarHeight = 435;

class FindBar {
  public:
    explicit FindBar(frmorb& f) : f_(f) {}

    bool Open() const;
    void mnuFindInPage_Click();
    void txtFindPage_Change();
    bool txtFindPage_KeyDown(int keyCode, int shift);
    void butFindNext_Click();
    void butFindPrevious_Click();
    void butFindClose_Click();
    // To the next (1) or previous (-1) match, round the page.
    void Step(int step);
    // After every layout: the matches where the page has them now.
    void PageLaidOut();
    // Places the bar's controls inside it, `width` twips wide.
    void Arrange(int width);

    const std::vector<page::TextRange>& Matches() const { return matches_; }
    int Current() const { return current_; }

  private:
    // scroll: the current match is brought into view.
    void find(bool scroll);
    void show(bool scroll);
    void close();

    frmorb& f_;
    std::vector<page::TextRange> matches_;
    int current_ = -1;
};

} // namespace orb::window
