// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/start_view.h"

#include "platform/files/files.h"
#include "platform/text/vbstring.h"
#include "viewer/hdb/records.h"
#include "viewer/state/jid.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

// Shows a start page in place of a topic. Show collects facts from the window's database, tree and
// reading places, has them made into tagged text with a list of actions, and lays that out through
// the window's usual page routines. While it shows, the page reads its text from page_, and a
// clicked label's tag is looked up in the actions of that same page_. Line positions are counted
// with empty character widths.
std::int32_t StartView::GetLineFromChar(std::int64_t pos) const {
    // Its paragraphs are short: one line each is near enough for the page's first height.
    return page::LineFromChar(page_.Tagged, pos, 0, page::CharWidths{});
}

reading::StartFacts StartView::facts() const {
    const state::ViewerState& g = f_.g;
    reading::StartFacts f;
    for (const reading::DatabasePlace& d : f_.places.OtherDatabases())
        if (files::FileLen(d.Path)) f.Recent.push_back(d.Path);
    // Without an open database only the recent files are filled in; everything below needs one.
    if (!g.gDBFile.isOpen()) return f;

    const std::string& db = f_.places.Database();
    f.Database = db;
    for (std::int64_t rec = 7; rec <= 9; ++rec) {
        files::Record r;
        if (g.gDBFile.read(rec, r)) f.Copyright.push_back(text::Trim(hdb::decodeInfoLine(r).Text));
    }
    // Item(1) is the tree's root and is null while the tree is empty. Only its direct children
    // with a "_c" key count as classes.
    if (const forms::Node* root = f_.tvwAll.Nodes.Item(1))
        for (const forms::Node* c = root->Child(); c; c = c->Next())
            if (c->Key().starts_with("_c")) f.Classes.push_back(c->Text());
    const reading::Store& store = f_.places.Store();
    if (const reading::DatabasePlace* place = store.Place(db); place && place->JID > 0)
        f.Continue = reading::StartFacts::Topic{place->Title, place->JID, place->Scroll};
    // BookmarksOf gives positions in the full bookmark list, not the bookmarks themselves.
    for (std::size_t i : store.BookmarksOf(db)) {
        const reading::Bookmark& b = store.Bookmarks()[i];
        f.Bookmarks.push_back({b.Title, b.JID, b.Scroll});
    }
    return f;
}

void StartView::Show() {
    // The page is made before showing_ is set, so whoever sees Showing() finds the new text. The
    // font is set before SDText lays the page out.
    page_ = reading::MakeStartPage(facts());
    showing_ = true;
    f_.go.NoTopic();
    f_.g.gFontName = "Arial"; // as for the clipboard: the page's own font
    f_.g.gFontSize = 10;
    f_.g.gLayoutBusy = state::False;
    f_.topOfPage();
    f_.SDText();
}

// Takes the first class node with this text; with no match the window is left as it was.
void StartView::showClass(const std::string& name) {
    const forms::Node* root = f_.tvwAll.Nodes.Item(1);
    for (forms::Node* c = root ? root->Child() : nullptr; c; c = c->Next()) {
        if (c->Text() != name || !c->Key().starts_with("_c")) continue;
        c->setExpanded(true);
        f_.tvwAll.Nodes.setSelectedItem(c);
        c->EnsureVisible();
        f_.tabORB.setSelectedItem(1);
        // The tree may be hidden behind the search panel, so the panel goes and the tree is shown
        // before it takes the focus.
        f_.fraSearch.setVisible(false);
        f_.tvwAll.setVisible(true);
        f_.tvwAll.SetFocus();
        return;
    }
}

void StartView::lblJT_Click(const std::string& tag) {
    const std::optional<std::int32_t> n = state::JIDFromText(tag);
    // Tags count from 1. With three actions "3" picks index 2, while "0", "4" or text that is no
    // number does nothing.
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > page_.Actions.size()) return;
    // A copy, so it stays valid if the command below leads to page_ being made anew.
    const reading::StartAction a = page_.Actions[static_cast<std::size_t>(*n - 1)];
    switch (a.What) {
    case reading::StartAction::Kind::Topic:
        f_.go.ShowTopic(a.JID, a.Scroll);
        break;
    case reading::StartAction::Kind::Class:
        showClass(a.Name);
        break;
    case reading::StartAction::Kind::Database:
        f_.file.OpenDatabase(a.Name);
        break;
    }
}

} // namespace orb::window
