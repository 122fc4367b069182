// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bookmarks menu: Ctrl+D bookmarks the topic the page shows under a title the reader may
// change, the menu lists the open database's bookmarks and opens them where they were set,
// and the shown topic's bookmark can be renamed or deleted. They live in the reading store,
// written at each change, so they are there at the next start.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/text/qtext.h"
#include "viewer/window/menu_list.h"

namespace orb::window {

class frmorb;

class BookmarkCommands {
    Q_DECLARE_TR_FUNCTIONS(orb::window::BookmarkCommands)
    ORB_DECLARE_TR8

  public:
    explicit BookmarkCommands(frmorb& f);

    void mnuAddBookmark_Click();
    void mnuRenameBookmark_Click();
    void mnuDeleteBookmark_Click();
    void mnuBookmarkItem_Click(std::size_t index);
    // The menu anew: after a database is loaded, a page shown, a bookmark changed.
    void Refresh();

  private:
    // The store's index of the shown topic's bookmark.
    std::optional<std::size_t> ofShownTopic() const;
    void saved(bool ok);

    frmorb& f_;
    std::vector<std::size_t> listed_; // store indices of the menu's items
    MenuList items_;
};

} // namespace orb::window
