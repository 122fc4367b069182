// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loader's window: it hands the invocation text to the running viewer, shows itself for
// a moment, and ends. Where the viewer is on the session bus the request goes there, with the
// activation token that lets the viewer take the focus; otherwise into the hand-over file,
// and the tick brings the window titled "orb" to the front with Enter, as on X it can.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/text/qtext.h"

namespace loader {

// The running viewer's main window, found by this exact title.
inline constexpr const char* kViewerTitle = "orb";

class frmORBLdr : public forms::Form {
    Q_DECLARE_TR_FUNCTIONS(loader::frmORBLdr)
    ORB_DECLARE_TR8

  public:
    frmORBLdr();

    // The window's load: the request, then the timer. Returns 0, or the exit status when the
    // request was not taken (Failure() says why, for standard error); the timer then stays
    // stopped and the program should end.
    int Form_Load(const std::string& commandLine);
    void tmrORBLdr_Timer();
    const std::string& Failure() const { return failure_; }
    // Whether the request went over the bus; the viewer then brings itself forward.
    bool DeliveredOnBus() const { return onBus_; }

    // Where the hand-over file goes; empty: the working directory, where the viewer looks.
    std::string handOverDir;
    // The name the viewer has on the session bus.
    std::string appId;

    forms::Label lblORBLoader;
    forms::Timer tmrORBLdr;

  private:
    void makeControls();
    void wireEvents();
    std::string activationToken();

    std::string failure_;
    bool onBus_ = false;
};

} // namespace loader
