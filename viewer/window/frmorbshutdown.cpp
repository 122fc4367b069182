// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/frmorbshutdown.h"

#include "platform/services/services.h"
#include "viewer/hdb/topic.h"
#include "viewer/state/startup.h"

namespace orb::window {

frmORBShutdown::frmORBShutdown(state::ViewerState& state, std::string privateTmpDir,
                               bool holdsInstanceLock)
    : lblHalting(this), g(state), privateTmpDir_(std::move(privateTmpDir)),
      holdsInstanceLock_(holdsInstanceLock) {
    // No caption of its own; the window manager still needs a title, and it must never be
    // the main window's.
    widget()->setWindowTitle("ORB");
    setCaptionless();
    Move(0, 0, 3300, 555);
    CentreOnScreen();

    lblHalting.Move(720, 120, 1815, 255);
    lblHalting.setCaption(tr8("Halting.................."));
    lblHalting.setFontName("MS Sans Serif");
    lblHalting.setFontSize(9.75);

    tmrShutdown.setEnabled(false);
    tmrShutdown.setInterval(3000);
    tmrShutdown.Tick = [this] { tmrShutdown_Timer(); };
}

void frmORBShutdown::Form_Load() {
    tmrShutdown.setEnabled(true);
    Show();
}

void frmORBShutdown::tmrShutdown_Timer() {
    tmrShutdown.setEnabled(false);
    g.gDBFile.close();
    hdb::KillTempFiles(g);
    state::RemovePrivateTempDir(privateTmpDir_, holdsInstanceLock_);
    services::End();
}

} // namespace orb::window
