// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The splash window, ORB's first: its load decides how this start goes (the first run hands
// over to the setup program, a second start hands its request to the running viewer), and two
// seconds later its timer makes the main window.
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/text/qtext.h"
#include "viewer/state/viewer_state.h"

namespace orb::window {

inline constexpr const char* kFirstRunMessage =
    QT_TRANSLATE_NOOP("orb::window::frmORBSplash",
                      "Starting ORB for the first time..... ORB will now locate additional "
                      "viewers.\r\nThis is a once only process. However you must start ORB "
                      "manually after the registry is successfully updated with the location "
                      "settings.");

// What this start was given.
struct StartContext {
    std::vector<std::string> arguments; // the command line, as the arguments arrived
    std::string appDir;                 // the program's directory
    std::string workingDir;             // where it was started
    std::string runtimeDir;             // the user's runtime directory (the instance lock)
    std::string appId;                  // the name on the session bus; empty: none is taken
};

// The program around the splash window.
class SplashHost {
  public:
    virtual ~SplashHost() = default;
    virtual const StartContext& Start() const = 0;
    // Takes the single-instance lock for this process; false when another viewer holds it.
    virtual bool TakeInstanceLock() = 0;
    // Makes the main window, whose load ends the splash.
    virtual void LoadMainWindow() = 0;
    // The directory made for this start's temporary files, to go at the end with them.
    virtual void RemoveAtEnd(const std::string& privateTmpDir) = 0;
};

class frmORBSplash : public forms::Form {
    Q_DECLARE_TR_FUNCTIONS(orb::window::frmORBSplash)
    ORB_DECLARE_TR8

  public:
    frmORBSplash(state::ViewerState& g, SplashHost& host);

    void Form_Load();
    void tmrORBSplash_Timer();

    forms::Line linTop, linBottom;
    forms::Image imgSplash;
    forms::Frame fraORB;
    forms::Label lblFullName, lblCredits;
    forms::Timer tmrORBSplash;

  private:
    void startSetup();
    // False when the running ORB did not take the request (the reason was shown).
    bool handOff();

    state::ViewerState& g;
    SplashHost& host_;
};

} // namespace orb::window
