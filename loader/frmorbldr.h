// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loader's window: it writes the invocation text for the running viewer, shows itself for
// a moment, brings the viewer to the front with Enter and ends.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace loader {

// The running viewer's main window, found by this exact title.
inline constexpr const char* kViewerTitle = "orb";

class frmORBLdr : public forms::Form {
  public:
    frmORBLdr();

    // The window's load: the hand-over file, then the timer. Returns 0, or the errno of the
    // write that failed; the timer then stays stopped and the program should end.
    int Form_Load(const std::string& commandLine);
    void tmrORBLdr_Timer();

    // Where the hand-over file goes; empty: the working directory, where the viewer looks.
    std::string handOverDir;

    forms::Label lblORBLoader;
    forms::Timer tmrORBLdr;

  private:
    void makeControls();
    void wireEvents();
};

} // namespace loader
