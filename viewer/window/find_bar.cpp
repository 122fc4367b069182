// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/find_bar.h"

#include <QLineEdit>
#include <QRectF>

#include "viewer/find/page_hits.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

// Searches the page's reading text for what the bar's box holds and marks the matches. Typing and
// page layouts go through find(), which rebuilds matches_ and picks current_; stepping only moves
// current_ within the list. Both paths end in show(), which sets the marks and the count and
// scrolls if asked. current_ is an index into matches_, or -1 when there are none.
bool FindBar::Open() const {
    return f_.fraFindBar.Visible();
}

// The viewport is lower with the bar open: the window is arranged and the page laid out
// again, which finds anew.
void FindBar::mnuFindInPage_Click() {
    if (!Open()) {
        f_.fraFindBar.setVisible(true);
        f_.SetUI();
        f_.g.gLayoutBusy = state::False;
        f_.SDText();
    }
    f_.txtFindPage.SetFocus();
    static_cast<QLineEdit*>(f_.txtFindPage.widget())->selectAll();
}

void FindBar::close() {
    if (!Open()) return;
    // Emptied before the new layout: PageLaidOut does nothing once the bar is hidden, so old
    // matches would otherwise stay in the list.
    matches_.clear();
    current_ = -1;
    f_.fraFindBar.setVisible(false);
    f_.SetUI();
    f_.g.gLayoutBusy = state::False;
    f_.SDText(); // the find window's hits come back on the page with it
    if (f_.picPA.Visible()) f_.picPA.SetFocus();
}

void FindBar::butFindClose_Click() {
    close();
}

// The matches in the page's text now; the current one the first at or after the top of
// what the reader sees.
void FindBar::find(bool scroll) {
    const page::PageText& text = f_.picPA.Reading();
    matches_ = page::FindInText(text.Text(), f_.txtFindPage.Text());
    current_ = matches_.empty() ? -1 : 0;
    // The page moves up as the reader scrolls: a Top of -3000 means that 3000 is the first visible
    // height. If all matches lie above it, the first on the page stays current.
    const double top = -f_.picPA.box().Top();
    for (std::size_t i = 0; i < matches_.size(); ++i)
        if (text.CharBox(matches_[i].first).Y >= top) {
            current_ = static_cast<int>(i);
            break;
        }
    show(scroll);
}

void FindBar::show(bool scroll) {
    const page::PageText& text = f_.picPA.Reading();
    std::vector<QRectF> rects;
    int currentBox = -1;
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        // A match can have several boxes, so its index is not that of its mark: if match 0 has two
        // boxes, match 1 starts at mark 2.
        if (static_cast<int>(i) == current_) currentBox = static_cast<int>(rects.size());
        for (const page::TextBox& b : text.Boxes(matches_[i].first, matches_[i].second))
            rects.emplace_back(QPointF(b.X, b.Y), QPointF(b.X2, b.Y2));
    }
    f_.picPA.SetMarks(std::move(rects), currentBox);
    f_.lblFindCount.setCaption(
        f_.txtFindPage.Text().empty()
            ? std::string()
            : page::MatchCount(static_cast<std::size_t>(current_), matches_.size()));
    if (!scroll || current_ < 0) return;
    const page::TextRange& m = matches_[static_cast<std::size_t>(current_)];
    const page::TextBox from = text.CharBox(m.first);
    // The range's end is exclusive: 10 to 14 ends with character 13. An empty range uses its first
    // character.
    const page::TextBox to = text.CharBox(m.second > m.first ? m.second - 1 : m.first);
    f_.BringIntoView(static_cast<int>(from.Y), static_cast<int>(to.Y2 - from.Y));
}

void FindBar::txtFindPage_Change() {
    find(true);
}

bool FindBar::txtFindPage_KeyDown(int keyCode, int shift) {
    // Bit 1 of shift is the Shift key; Enter with another modifier is not taken.
    if (keyCode == forms::vbKeyReturn && (shift & ~1) == 0) {
        Step(shift & 1 ? -1 : 1);
        return true;
    }
    if (keyCode == forms::vbKeyEscape && shift == 0) {
        close();
        return true;
    }
    return false;
}

void FindBar::Step(int step) {
    if (matches_.empty()) return;
    current_ = find::StepHit(static_cast<int>(matches_.size()), current_, step);
    show(true);
}

void FindBar::butFindNext_Click() {
    Step(1);
}

void FindBar::butFindPrevious_Click() {
    Step(-1);
}

void FindBar::PageLaidOut() {
    if (Open()) find(false);
}

void FindBar::Arrange(int width) {
    f_.lblFindPage.Move(60, 90, 540, 255);
    const int box = std::clamp(width / 3, 1200, 4000);
    f_.txtFindPage.Move(600, 45, box, 315);
    int x = 600 + box + 60;
    f_.butFindPrevious.Move(x, 15, 1000, 375);
    x += 1060;
    f_.butFindNext.Move(x, 15, 1000, 375);
    x += 1060;
    // At width 9000 the box is 3000 wide, x ends at 5780 and Close stands at 8000. In a narrow bar
    // x + 1600 keeps it clear of the count, which ends at x + 1560.
    f_.butFindClose.Move(std::max(x + 1600, width - 1000), 15, 940, 375);
    f_.lblFindCount.Move(x + 60, 90, 1500, 255);
}

} // namespace orb::window
