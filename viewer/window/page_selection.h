// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Selecting and copying on the page: a drag, a double click on a word, Shift with a click or
// the arrow keys, Select all; Copy puts the selected text on the clipboard, and the desktop's
// primary selection follows the selection as it is made. The selection is a page::Selection
// over the page's reading text (picPA.Reading()), drawn in the palette's highlight; the
// labels in it show it too. A press on a link that becomes a drag selects instead of
// following the link.
#include <cstddef>
#include <string>

#include "viewer/page/page_text.h"

namespace orb::window {

class frmorb;

class PageSelection {
  public:
    explicit PageSelection(frmorb& f) : f_(f) {}

    const page::Selection& Current() const { return sel_; }
    // The selected text, as the page reads it.
    std::string SelectedText() const;
    // Selects from..to (offsets of the reading text; the caret at `to`) and shows it.
    void Select(std::size_t from, std::size_t to);
    // True from a press on the page until its release once the mouse moved far enough to
    // select: a click on a link at its end is part of the drag, not a click.
    bool Dragging() const { return dragging_; }

    void picPA_MouseDown(int button, int shift, int x, int y);
    void picPA_MouseMove(int button, int shift, int x, int y);
    void picPA_MouseUp(int button, int shift, int x, int y);
    void picPA_MouseDblClick(int button, int shift, int x, int y);
    // Shift with the arrows, Home and End (and Ctrl for words and the whole text) moves the
    // caret and extends the selection. True when the key was taken.
    bool picPA_KeyDown(int keyCode, int shift);
    void mnuCopy_Click();
    void mnuSelectAll_Click();
    void mnuCopyLinkCaption_Click();

    // After every layout: the same text keeps its selection, another one starts unselected.
    void PageLaidOut();
    // Labels made anew as they come into view take the selection's look.
    void ShowOnLabels();

  private:
    const page::PageText& text() const;
    std::size_t offsetAt(int x, int y) const;
    void extendTo(std::size_t caret);
    void changed(bool toPrimary);

    frmorb& f_;
    page::Selection sel_;
    std::string laidOut_; // the reading text the selection belongs to
    bool pressed_ = false, dragging_ = false;
    int pressX_ = 0, pressY_ = 0;
    std::string linkCaption_; // of the link the context menu was opened on
};

} // namespace orb::window
