// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/page_selection.h"

#include <QApplication>
#include <QRectF>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/forms/twips.h"
#include "platform/services/services.h"
#include "platform/text/vbstring.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {

// MouseDown and MouseUp compare the button as a single value, while MouseMove tests it as a bit
// among the buttons held.
constexpr int kLeftButton = 1, kRightButton = 2;
constexpr int kShift = 1, kCtrl = 2;

// The whole caption of the label at (x, y) twips on the page: a caption split over lines is
// several elements in a row with one Tag.
std::string captionAt(const LinkControlArray& arr, int x, int y) {
    // Element 0 is the hidden template, so the search starts at 1.
    for (int i = 1; i < arr.Bound(); ++i) {
        const LinkControl* e = arr(i);
        if (!e || !e->Visible() || e->Caption().empty()) continue;
        // The right and bottom edges are outside, so a point on the border of two adjoining labels
        // belongs to one of them.
        if (x < e->Left() || x >= e->Left() + e->Width() || y < e->Top() ||
            y >= e->Top() + e->Height())
            continue;
        int first = i, last = i;
        // Stopping at 1 keeps the template out of the row. Both walks end at a missing element or
        // another Tag.
        while (first > 1 && arr(first - 1) && arr(first - 1)->Tag() == e->Tag())
            --first;
        while (arr(last + 1) && arr(last + 1)->Tag() == e->Tag())
            ++last;
        std::string caption;
        for (int k = first; k <= last; ++k) {
            // A space is added only where the piece before does not end in one: "see" and "also"
            // give "see also", and so do "see " and "also".
            if (!caption.empty() && caption.back() != ' ') caption += ' ';
            caption += arr(k)->Caption();
        }
        return text::Trim(caption);
    }
    return {};
}

} // namespace

const page::PageText& PageSelection::text() const {
    return f_.picPA.Reading();
}

std::string PageSelection::SelectedText() const {
    return text().Slice(sel_.From(), sel_.To());
}

std::size_t PageSelection::offsetAt(int x, int y) const {
    return text().OffsetAt(x, y);
}

// Offsets past the end are cut to the length but not put in order, so a `from` behind `to` leaves
// the caret before the anchor.
void PageSelection::Select(std::size_t from, std::size_t to) {
    const std::size_t n = text().Length();
    sel_ = {std::min(from, n), std::min(to, n)};
    changed(true);
}

// The anchor stays where it is, so the selection can grow, shrink or turn round as the caret
// passes it.
void PageSelection::extendTo(std::size_t caret) {
    sel_.Caret = std::min(caret, text().Length());
    changed(false);
}

// The highlight over the page and on the labels in it; the primary selection takes the text
// once the selection is made (not at every step of a drag).
void PageSelection::changed(bool toPrimary) {
    std::vector<QRectF> rects;
    for (const page::TextBox& b : text().Boxes(sel_.From(), sel_.To()))
        rects.emplace_back(QPointF(b.X, b.Y), QPointF(b.X2, b.Y2));
    f_.picPA.SetSelection(std::move(rects));
    ShowOnLabels();
    f_.reader.SelectionMoved();
    // An empty selection does not wipe what the primary selection held before.
    if (toPrimary && !sel_.Empty()) services::Clipboard.SetSelectionText(SelectedText());
}

void PageSelection::ShowOnLabels() {
    const QPalette& palette = f_.picPA.box().container()->palette();
    const LinkControl::Highlight look{palette.color(QPalette::Highlight),
                                      palette.color(QPalette::HighlightedText)};
    for (LinkControlArray* arr : {&f_.lblJT, &f_.lblJN})
        for (int i = 1; i < arr->Bound(); ++i) {
            LinkControl* e = (*arr)(i);
            if (!e || e->Caption().empty()) continue;
            bool in = false;
            // A label without a control is out of view and counts as unselected; it gets its look
            // when this runs again after the control is made.
            if (!sel_.Empty() && e->control()) {
                // The label's offset in the text is looked up one twip inside its top left corner.
                // A caption of 5 at offset 10 covers 10 up to 15: a selection from 12 to 20
                // overlaps it and highlights the whole label, one from 15 to 20 only touches it
                // and does not.
                const std::size_t at = text().OffsetAt(e->Left() + 1, e->Top() + 1);
                in = at < sel_.To() && at + e->Caption().size() > sel_.From();
            }
            e->ShowSelected(in ? &look : nullptr);
        }
}

void PageSelection::PageLaidOut() {
    // A press begun on the old layout is dropped, since its position means nothing on the new one.
    pressed_ = dragging_ = false;
    if (text().Text() == laidOut_) {
        changed(false); // the same text, laid out anew: its boxes have moved
        return;
    }
    laidOut_ = text().Text();
    sel_ = {};
    changed(false);
}

void PageSelection::picPA_MouseDown(int button, int shift, int x, int y) {
    if (button == kRightButton) {
        // The caption is kept now because the menu item's handler gets no position. The note
        // labels are searched only when no jump label lies there, and the selection is left alone
        // so that the menu can copy it.
        linkCaption_ = captionAt(f_.lblJT, x, y);
        if (linkCaption_.empty()) linkCaption_ = captionAt(f_.lblJN, x, y);
        f_.mnuCopyLinkCaption.setEnabled(!linkCaption_.empty());
        f_.mnuPageCopy.setEnabled(!sel_.Empty());
        forms::PopupMenu(f_.mnuPage, f_.picPA.box(), x, y);
        return;
    }
    if (button != kLeftButton) return;
    pressed_ = true;
    dragging_ = false;
    pressX_ = x;
    pressY_ = y;
    const std::size_t at = offsetAt(x, y);
    // The press is already noted above, so a Shift press can go on as a drag from the old anchor.
    if (shift & kShift) {
        extendTo(at);
        return;
    }
    sel_ = {at, at};
    changed(false);
}

void PageSelection::picPA_MouseMove(int button, int, int x, int y) {
    if (!pressed_ || !(button & kLeftButton)) return;
    if (!dragging_) {
        const int far = forms::pixelsToTwips(QApplication::startDragDistance());
        // Moving far enough in one direction is enough: with a limit of 150 twips, a move of 100
        // across and 160 down starts the drag. From then on the limit is not tested again, so
        // going back near the start does not end it.
        if (std::abs(x - pressX_) < far && std::abs(y - pressY_) < far) return;
        dragging_ = true;
    }
    // Past the viewport's edge the page scrolls on towards the pointer.
    const int top = -f_.picPA.box().Top();
    const int bottom = top + f_.picVP.ScaleHeight();
    // Each move outside the edge scrolls by one step of the bar, kept within its range.
    if (y < top)
        f_.vsbVP.setValue(std::max(f_.vsbVP.Min(), f_.vsbVP.Value() - 1));
    else if (y > bottom)
        f_.vsbVP.setValue(std::min(f_.vsbVP.Max(), f_.vsbVP.Value() + 1));
    extendTo(offsetAt(x, y));
}

void PageSelection::picPA_MouseUp(int button, int, int, int) {
    if (button != kLeftButton || !pressed_) return;
    pressed_ = false;
    // The steps of the drag did not touch the primary selection; its end hands the text over.
    // dragging_ is cleared only afterwards.
    if (dragging_) changed(true);
    dragging_ = false;
}

void PageSelection::picPA_MouseDblClick(int button, int, int x, int y) {
    if (button != kLeftButton || text().Length() == 0) return;
    const auto [from, to] = text().WordAt(offsetAt(x, y));
    // Ends the press, so that moving or releasing the mouse after the double click does not change
    // the selected word.
    pressed_ = false;
    Select(from, to);
}

bool PageSelection::picPA_KeyDown(int keyCode, int shift) {
    // Shift is required and only Ctrl may join it: a mask of 3 passes, while 5 leaves bit 4 over
    // and is refused. A refused key returns false and is left to the caller.
    if (!(shift & kShift) || (shift & ~(kShift | kCtrl))) return false;
    const bool ctrl = shift & kCtrl;
    page::CaretMove move;
    switch (keyCode) {
    case forms::vbKeyLeft:
        move = ctrl ? page::CaretMove::WordLeft : page::CaretMove::Left;
        break;
    case forms::vbKeyRight:
        move = ctrl ? page::CaretMove::WordRight : page::CaretMove::Right;
        break;
    // Ctrl makes no difference to Up and Down.
    case forms::vbKeyUp:
        move = page::CaretMove::Up;
        break;
    case forms::vbKeyDown:
        move = page::CaretMove::Down;
        break;
    case forms::vbKeyHome:
        move = ctrl ? page::CaretMove::Start : page::CaretMove::LineStart;
        break;
    case forms::vbKeyEnd:
        move = ctrl ? page::CaretMove::End : page::CaretMove::LineEnd;
        break;
    default:
        return false;
    }
    // Nothing selected and the caret out of view: the selection starts where the reader is.
    const int top = -f_.picPA.box().Top();
    // Only a caret wholly above or below the visible part is moved, to the text at the viewport's
    // upper left. A selection already begun keeps its anchor, even out of view.
    if (sel_.Empty()) {
        const page::TextBox at = text().CharBox(sel_.Caret);
        if (at.Y2 <= top || at.Y >= top + f_.picVP.ScaleHeight())
            sel_.Anchor = sel_.Caret = text().OffsetAt(0, top);
    }
    const std::size_t caret = page::MoveCaret(text(), sel_.Caret, move);
    const page::TextBox box = text().CharBox(caret);
    f_.BringIntoView(static_cast<int>(box.Y), static_cast<int>(box.Y2 - box.Y));
    sel_.Caret = caret;
    // Unlike a drag, a key has no release to wait for, so each step updates the primary selection.
    changed(true);
    return true;
}

// With nothing selected the clipboard keeps its contents.
void PageSelection::mnuCopy_Click() {
    if (!sel_.Empty()) services::Clipboard.SetText(SelectedText());
}

void PageSelection::mnuSelectAll_Click() {
    Select(0, text().Length());
}

// Uses the caption stored at the last right press, wherever the pointer is by now.
void PageSelection::mnuCopyLinkCaption_Click() {
    if (!linkCaption_.empty()) services::Clipboard.SetText(linkCaption_);
}

} // namespace orb::window
