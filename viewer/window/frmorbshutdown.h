#pragma once
// The shutdown window: "Halting.................." for three seconds, then all files closed,
// the temporary files deleted and the program ended. Nothing can be done in it any more.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "viewer/state/viewer_state.h"

namespace orb::window {

class frmORBShutdown : public forms::Form {
  public:
    explicit frmORBShutdown(state::ViewerState& g);

    void Form_Load();
    void tmrShutdown_Timer();

    forms::Label lblHalting;
    forms::Timer tmrShutdown;

  private:
    state::ViewerState& g;
};

} // namespace orb::window
