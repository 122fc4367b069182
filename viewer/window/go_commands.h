// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the reader is and has been: every topic the page shows, whatever showed it (the tree,
// a link, Previous, Backward and Forward, the keyword search, the find window, a request, a
// bookmark), is selected in the tree with its path in the status bar, and becomes a page of
// the browser-like history that Back and Forward (Alt+Left, Alt+Right, the mouse's back and
// forward buttons, Go > History) go through, each page back where it was scrolled to.
#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/reading/page_history.h"
#include "viewer/window/menu_list.h"

namespace orb::window {

class frmorb;

class GoCommands {
  public:
    explicit GoCommands(frmorb& f);

    // A topic went into the editor: the page's next layout shows it.
    void TopicLoaded();
    // The page shows something that is no topic (the start page, the clipboard).
    void NoTopic();
    // After every layout; a topic new to the page is followed in the tree, the status bar
    // and the history.
    void PageLaidOut();
    void vsbVP_Change();

    void mnuGoBack_Click();
    void mnuGoForward_Click();
    void mnuHistoryItem_Click(std::size_t index);
    // The mouse's back (-1) and forward (1) buttons.
    void Form_BackForward(int direction);

    // The topic the page shows, or nullptr while it shows none.
    const reading::Page* Shown() const;
    const reading::PageHistory& History() const { return history_; }
    // Shows topic jid of the open database, scrolled to `scroll`.
    void ShowTopic(std::int32_t jid, std::int32_t scroll);

  private:
    void go(const reading::Page* page);
    void follow(std::int32_t jid);
    void refreshMenu();

    frmorb& f_;
    reading::PageHistory history_;
    bool loaded_ = false;    // a topic came into the editor and is not laid out yet
    bool shows_ = false;     // the page shows the history's current page
    bool goingBack_ = false; // the topic coming comes from the history itself
    std::int32_t loadedJID_ = 0;
    std::string loadedTitle_;
    MenuList historyItems_; // Go > History
};

} // namespace orb::window
