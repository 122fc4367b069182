// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of a menu that lists what changes (the recent databases, the bookmarks, the pages
// of the history): made anew each time the list changes, numbered 1 to 9 and 0 for their
// mnemonics, with an "&" of a text shown as it is.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/menu.h"

namespace orb::window {

class MenuList {
  public:
    explicit MenuList(forms::Menu& menu) : menu_(menu) {}

    struct Entry {
        std::string Text; // code page 1252
        bool Enabled = true;
        bool Checked = false;
    };
    // Replaces the items; choosing item i calls click(i) once the event loop has control.
    void Set(const std::vector<Entry>& entries, const std::function<void(std::size_t)>& click);
    std::size_t Count() const { return items_.size(); }
    forms::MenuItem& Item(std::size_t i) const { return *items_[i]; }

  private:
    forms::Menu& menu_;
    std::vector<std::unique_ptr<forms::MenuItem>> items_;
};

} // namespace orb::window
