// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shutdown window: "Halting.................." for three seconds, then all files closed,
// the temporary files deleted (and the directory made for them, when it may go) and the
// program ended. Nothing can be done in it any more.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/qtext.h"
#include "viewer/state/viewer_state.h"

#include <string>

namespace orb::window {

class frmORBShutdown : public forms::Form {
    Q_DECLARE_TR_FUNCTIONS(orb::window::frmORBShutdown)
    ORB_DECLARE_TR8

  public:
    // privateTmpDir: the directory made for this start's temporary files, "" for none;
    // holdsInstanceLock: whether this process is the user's one viewer.
    explicit frmORBShutdown(state::ViewerState& g, std::string privateTmpDir = {},
                            bool holdsInstanceLock = false);

    void Form_Load();
    void tmrShutdown_Timer();

    forms::Label lblHalting;
    forms::Timer tmrShutdown;

  private:
    state::ViewerState& g;
    std::string privateTmpDir_;
    bool holdsInstanceLock_;
};

} // namespace orb::window
