// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The note window: a small white pop-up without title bar that shows a note's title and
// text beside the page and hides itself as soon as it loses the activation. It is never
// modal, so the main window stays usable while it is up.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "viewer/state/viewer_state.h"

#include <memory>
#include <string>

class QObject;
class QWidget;

namespace orb::window {

class frmNote : public forms::Form {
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

    state::ViewerState& g_;
    QWidget* owner_;
    bool shownOnce_ = false;
    std::unique_ptr<QObject> watcher_;
};

} // namespace orb::window
