// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/menu_list.h"

#include <QTimer>

namespace orb::window {

void MenuList::Set(const std::vector<Entry>& entries,
                   const std::function<void(std::size_t)>& click) {
    items_.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string caption = i < 10 ? "&" + std::to_string((i + 1) % 10) + " " : "";
        for (char c : entries[i].Text)
            caption += c == '&' ? std::string("&&") : std::string(1, c);
        auto item = std::make_unique<forms::MenuItem>(&menu_, caption);
        item->setEnabled(entries[i].Enabled);
        if (entries[i].Checked) item->setChecked(true);
        // From the event loop: what the choice does may make the list, and this item, anew.
        item->Click = [this, click, i] {
            QTimer::singleShot(0, menu_.menu(), [click, i] { click(i); });
        };
        items_.push_back(std::move(item));
    }
}

} // namespace orb::window
