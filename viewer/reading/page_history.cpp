// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/reading/page_history.h"

namespace orb::reading {

void PageHistory::Visit(Page page) {
    // Showing the current page again also keeps its scroll value and the pages ahead of it.
    if (!pages_.empty() && pages_[current_].Same(page)) {
        pages_[current_].Title = std::move(page.Title);
        return;
    }
    // With A, B, C and A current, visiting D leaves A, D.
    if (!pages_.empty()) pages_.resize(current_ + 1);
    pages_.push_back(std::move(page));
    // A capacity of 0 sets no limit.
    if (capacity_ > 0 && pages_.size() > capacity_)
        pages_.erase(pages_.begin(),
                     pages_.begin() + static_cast<std::ptrdiff_t>(pages_.size() - capacity_));
    current_ = pages_.size() - 1;
}

void PageHistory::SetScroll(std::int32_t scroll) {
    if (!pages_.empty()) pages_[current_].Scroll = scroll;
}

const Page* PageHistory::Back() {
    if (!CanGoBack()) return nullptr;
    return &pages_[--current_];
}

const Page* PageHistory::Forward() {
    if (!CanGoForward()) return nullptr;
    return &pages_[++current_];
}

// Pages ahead of index stay, so Forward still works. The pointer leads into pages_ and may dangle
// after the next Visit.
const Page* PageHistory::GoTo(std::size_t index) {
    if (index >= pages_.size()) return nullptr;
    current_ = index;
    return &pages_[current_];
}

} // namespace orb::reading
