// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/go_commands.h"

#include "platform/text/vbstring.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {
// Go > History lists this many pages, the one shown last first.
constexpr std::size_t kHistoryShown = 15;
} // namespace

GoCommands::GoCommands(frmorb& f) : f_(f), historyItems_(f.mnuHistory) {}

// JID and title are copied here because gJID can change before the layout comes: a click on a
// picture link sets it without reading the topic.
void GoCommands::TopicLoaded() {
    loaded_ = true;
    loadedJID_ = f_.g.gJID;
    loadedTitle_ = text::Trim(f_.g.gTopic.Title);
}

void GoCommands::NoTopic() {
    // Drops a topic still waiting for its layout, so that PageLaidOut does not record it; history_
    // itself stays as it is.
    loaded_ = false;
    shows_ = false;
    refreshMenu();
    f_.bookmarks.Refresh();
}

const reading::Page* GoCommands::Shown() const {
    return shows_ ? history_.CurrentPage() : nullptr;
}

void GoCommands::PageLaidOut() {
    // A layout with no topic loaded since the last one, such as a plain redraw, ends here and adds
    // no second page.
    if (!loaded_) return;
    loaded_ = false;
    // go() has already moved the history to its page, so only other topics are added, at scroll 0
    // until vsbVP_Change stores more.
    if (!goingBack_) history_.Visit({f_.places.Database(), loadedJID_, loadedTitle_, 0});
    goingBack_ = false;
    shows_ = true;
    follow(loadedJID_);
    f_.places.PageShown(*history_.CurrentPage());
    refreshMenu();
    f_.bookmarks.Refresh();
}

// The tree selects the topic's node, unfolded to it and in view, as opening it there does;
// the status bar shows its path.
void GoCommands::follow(std::int32_t jid) {
    // Topic 42 is looked up as "_t42"; without such a node the tree keeps its selection.
    forms::Node* node = f_.tvwAll.Nodes.Item("_t" + text::LngStr(jid));
    if (!node) {
        f_.stbORB.setSimpleText("/" + loadedTitle_);
        return;
    }
    f_.tvwAll.Nodes.setSelectedItem(node);
    f_.tvwAll.Nodes.setDropHighlight(node);
    node->EnsureVisible();
    const forms::Node* parent = node->Parent();
    f_.stbORB.setSimpleText(parent ? "/" + parent->Text() + "/" + node->Text()
                                   : "/" + node->Text());
}

// Scrolling while the topic is still coming in belongs to the page being left.
void GoCommands::vsbVP_Change() {
    if (shows_ && !loaded_) history_.SetScroll(f_.vsbVP.Value());
}

void GoCommands::ShowTopic(std::int32_t jid, std::int32_t scroll) {
    if (!f_.g.gDBFile.isOpen()) return;
    f_.g.gJID = jid;
    f_.GetTopic();
    f_.topOfPage();
    f_.g.gLayoutBusy = state::False;
    f_.SDText();
    // Comes after SDText, once the page is laid out; a stored 5000 becomes 3000 when Max is 3000.
    f_.vsbVP.setValue(std::clamp(scroll, f_.vsbVP.Min(), f_.vsbVP.Max()));
}

void GoCommands::go(const reading::Page* page) {
    if (!page) return;
    // Copied because opening a database or scrolling on the way can change the history's own page
    // before its JID and Scroll are used.
    const reading::Page to = *page;
    if (to.Database != f_.places.Database() && !f_.file.OpenDatabase(to.Database)) return;
    goingBack_ = true;
    ShowTopic(to.JID, to.Scroll);
    goingBack_ = false;
    refreshMenu();
}

void GoCommands::mnuGoBack_Click() {
    go(history_.Back());
}

void GoCommands::mnuGoForward_Click() {
    go(history_.Forward());
}

void GoCommands::mnuHistoryItem_Click(std::size_t index) {
    const std::size_t n = history_.Pages().size();
    // The menu runs newest first, the history oldest first: of 5 pages, item 0 is page 4 and item
    // 4 is page 0.
    if (index < n) go(history_.GoTo(n - 1 - index));
}

void GoCommands::Form_BackForward(int direction) {
    if (direction < 0)
        mnuGoBack_Click();
    else
        mnuGoForward_Click();
}

void GoCommands::refreshMenu() {
    f_.mnuGoBack.setEnabled(history_.CanGoBack());
    f_.mnuGoForward.setEnabled(history_.CanGoForward());
    const std::vector<reading::Page>& pages = history_.Pages();
    std::vector<MenuList::Entry> entries;
    for (std::size_t i = 0; i < pages.size() && i < kHistoryShown; ++i) {
        // With 20 pages the menu shows pages 19 down to 5.
        const std::size_t at = pages.size() - 1 - i;
        entries.push_back({pages[at].Title.empty() ? "?" : pages[at].Title, true,
                           shows_ && at == history_.Current()});
    }
    historyItems_.Set(entries, [this](std::size_t i) { mnuHistoryItem_Click(i); });
    f_.mnuHistory.setEnabled(!pages.empty());
}

} // namespace orb::window
