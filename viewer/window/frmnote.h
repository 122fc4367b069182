// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The note window: a small white pop-up without title bar that shows a note's title and
// text beside the page and hides itself as soon as it loses the activation. It is never
// modal, so the main window stays usable while it is up.
#include "platform/access/text.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "viewer/state/viewer_state.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace orb::window {

// A screen reader reads the note as a document: the title, then the text, line by line.
class frmNote : public forms::Form, private accessible::TextSurface {
  public:
    // The owner is the window the note belongs to: it stays above it, is centred on it when
    // first shown and goes with it. A null owner centres the note on the screen.
    frmNote(state::ViewerState& g, QWidget* owner);
    frmNote(state::ViewerState& g, forms::Form& owner);
    ~frmNote() override;

    // Shows gNoteText under the given title (both code page 1252) without taking the input
    // away from the owner for good: clicking elsewhere hides the note again.
    void SDNote(const std::string& title);

    forms::Label lblNoteTitle;
    forms::Label lblNoteText;

  private:
    void Form_Deactivate();
    void centreOnOwner();

    // The title's line, then the text's lines: each with its label and where it starts.
    struct NoteLine {
        const forms::Label* label;
        int line;     // of the label's caption
        int from, to; // offsets in the read text, the line end excluded
    };
    std::vector<NoteLine> lines() const;
    QString AccessibleText() const override;
    QRect AccessibleCharacterRect(int offset) const override;
    int AccessibleOffsetAt(const QPoint& point) const override;
    accessible::TextRun AccessibleRunAt(int offset) const override;
    int AccessibleCaret() const override { return caret_; }
    void SetAccessibleCaret(int offset) override;
    std::pair<int, int> AccessibleSelection() const override { return selection_; }
    void SetAccessibleSelection(int from, int to) override;
    void AccessibleScrollTo(int, int) override {} // the note shows all of itself
    int AccessibleLinkCount() const override { return 0; }
    accessible::Link AccessibleLink(int) const override { return {}; }
    int AccessibleLinkOf(const QWidget*) const override { return -1; }
    void AccessiblePressLink(int) override {}
    void AccessibleFocusLink(int) override {}

    state::ViewerState& g_;
    QWidget* owner_;
    bool shownOnce_ = false;
    int caret_ = 0;
    std::pair<int, int> selection_{0, 0};
    std::unique_ptr<QObject> watcher_;
};

} // namespace orb::window
