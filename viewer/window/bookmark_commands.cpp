// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/bookmark_commands.h"

#include "platform/services/services.h"
#include "platform/text/codepage.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

// Keeps the Bookmarks menu and the reading store in step. Adding, renaming and deleting change the
// store and pass its result to saved, which ends in Refresh. Refresh rebuilds the items together
// with listed_, which turns a menu position into a store index, so both must be renewed whenever
// the store's list changes.
BookmarkCommands::BookmarkCommands(frmorb& f) : f_(f), items_(f.mnuBookmarks) {}

// Matches on database and JID, and gives an index into the whole store, not a menu position; the
// first match wins.
std::optional<std::size_t> BookmarkCommands::ofShownTopic() const {
    const reading::Page* shown = f_.go.Shown();
    if (!shown) return std::nullopt;
    const reading::Store& store = f_.places.Store();
    for (std::size_t i : store.BookmarksOf(shown->Database))
        if (store.Bookmarks()[i].JID == shown->JID) return i;
    return std::nullopt;
}

// Kept for this session even so; the reader learns it will not be there next time.
void BookmarkCommands::saved(bool ok) {
    if (!ok)
        services::MsgBox(text::Arg(tr8("The bookmarks could not be saved in %1."),
                                   {text::utf8ToCp1252(f_.places.Store().Folder())}),
                         services::vbExclamation + services::vbOKOnly);
    // Runs after a failed save too, since the store's list may have changed in memory.
    Refresh();
}

void BookmarkCommands::mnuAddBookmark_Click() {
    const reading::Page* shown = f_.go.Shown();
    if (!shown) return;
    // Copied because the title box runs before the page is used, and shown need not point at the
    // same page afterwards.
    const reading::Page page = *shown;
    const std::optional<std::string> title =
        services::InputBox(tr8("Title of the bookmark:"), tr8("Add bookmark"), page.Title);
    // A cancelled box and a title of blanks both leave the store untouched.
    if (!title || text::Trim(*title).empty()) return;
    saved(f_.places.Store().AddBookmark(
        {page.Database, page.JID, text::Trim(*title), f_.vsbVP.Value()}));
}

void BookmarkCommands::mnuRenameBookmark_Click() {
    const std::optional<std::size_t> i = ofShownTopic();
    if (!i) return;
    reading::Store& store = f_.places.Store();
    const std::optional<std::string> title = services::InputBox(
        tr8("Title of the bookmark:"), tr8("Rename bookmark"), store.Bookmarks()[*i].Title);
    if (!title || text::Trim(*title).empty()) return;
    saved(store.RenameBookmark(*i, text::Trim(*title)));
}

void BookmarkCommands::mnuDeleteBookmark_Click() {
    if (const std::optional<std::size_t> i = ofShownTopic())
        saved(f_.places.Store().RemoveBookmark(*i));
}

void BookmarkCommands::mnuBookmarkItem_Click(std::size_t index) {
    if (index >= listed_.size()) return;
    const reading::Store& store = f_.places.Store();
    // listed_ dates from the last Refresh, so its index is checked against the store as it is now.
    if (listed_[index] >= store.Bookmarks().size()) return;
    const reading::Bookmark b = store.Bookmarks()[listed_[index]];
    f_.go.ShowTopic(b.JID, b.Scroll);
}

void BookmarkCommands::Refresh() {
    const reading::Store& store = f_.places.Store();
    // With bookmarks 2 and 5 of the store in this database, listed_ is {2, 5} and a click on the
    // second item, position 1, opens bookmark 5.
    listed_ = f_.places.Database().empty() ? std::vector<std::size_t>()
                                           : store.BookmarksOf(f_.places.Database());
    std::vector<MenuList::Entry> entries;
    for (std::size_t i : listed_)
        entries.push_back({store.Bookmarks()[i].Title});
    items_.Set(entries, [this](std::size_t i) { mnuBookmarkItem_Click(i); });
    const bool marked = ofShownTopic().has_value();
    // Adding needs only a shown page; renaming and deleting need a bookmark on it.
    f_.mnuAddBookmark.setEnabled(f_.go.Shown() != nullptr);
    f_.mnuRenameBookmark.setEnabled(marked);
    f_.mnuDeleteBookmark.setEnabled(marked);
}

} // namespace orb::window
