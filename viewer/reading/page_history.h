// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Back and Forward as a browser has them: every page shown, whatever showed it, in the order
// it was shown, each with where it was scrolled to when it was left. Going back and forward
// moves through them; showing a page anew drops what lay ahead. The toolbar's Previous keeps
// its own ring in the viewer state; this is the reader's other way back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orb::reading {

struct Page {
    std::string Database; // canonical path
    std::int32_t JID = 0;
    std::string Title;
    std::int32_t Scroll = 0; // the scroll bar's value
    bool Same(const Page& o) const { return JID == o.JID && Database == o.Database; }
};

class PageHistory {
  public:
    explicit PageHistory(std::size_t capacity = 100) : capacity_(capacity) {}

    // A page shown: it follows the current one and what lay ahead is dropped. The current page
    // shown again stays one entry (its title is taken anew). The oldest goes past capacity.
    void Visit(Page page);
    // Where the current page is scrolled to now.
    void SetScroll(std::int32_t scroll);

    bool CanGoBack() const { return !pages_.empty() && current_ > 0; }
    bool CanGoForward() const { return !pages_.empty() && current_ + 1 < pages_.size(); }
    // The page to show, now the current one; nullptr when there is none that way.
    const Page* Back();
    const Page* Forward();
    const Page* GoTo(std::size_t index);

    const std::vector<Page>& Pages() const { return pages_; }
    // The current page's index; meaningless while Pages() is empty.
    std::size_t Current() const { return current_; }
    const Page* CurrentPage() const { return pages_.empty() ? nullptr : &pages_[current_]; }

  private:
    std::size_t capacity_;
    std::vector<Page> pages_;
    std::size_t current_ = 0;
};

} // namespace orb::reading
