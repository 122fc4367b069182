// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/frmorbsplash.h"

#include <cstdio>
#include <cstdlib>

#include "platform/files/paths.h"
#include "platform/process/command_line.h"
#include "platform/process/shell.h"
#include "platform/services/services.h"
#include "viewer/state/invocation.h"
#include "viewer/state/startup.h"
#include "viewer/window/pictures.h"

namespace orb::window {
frmORBSplash::frmORBSplash(state::ViewerState& state, SplashHost& host)
    : linTop(this), linBottom(this), imgSplash(this), fraORB(this), lblFullName(&fraORB),
      lblCredits(&fraORB), g(state), host_(host) {
    widget()->setWindowTitle("ORB");
    setCaptionless();
    Move(0, 0, 6915, 3525);
    CentreOnScreen();

    linTop.setHorizontal(180, 180, 6780, 2);
    linBottom.setHorizontal(180, 3360, 6780, 2);

    imgSplash.setStretch(true);
    imgSplash.Move(120, 360, 2010, 2850);
    imgSplash.setPicture(OrbPicture(134, 190));

    fraORB.Move(2220, 720, 4455, 1995);
    fraORB.setCaption("ORB");

    lblFullName.Move(120, 360, 4215, 300);
    lblFullName.setCaption(tr8("Orbiscope version 1.1"));
    lblFullName.setAlignment(2);
    lblFullName.setFontName("Arial");
    lblFullName.setFontSize(9.75);
    lblFullName.setForeColor(0x000000);

    lblCredits.Move(120, 840, 4215, 960);
    lblCredits.setCaption(tr8("A viewer for hypertext topic databases.\n"
                              "Written for this desktop by the ORB developers."));
    lblCredits.setAlignment(2);
    lblCredits.setWordWrap(true);
    lblCredits.setFontName("Arial");
    lblCredits.setFontSize(8.25);
    lblCredits.setForeColor(0x000000);

    tmrORBSplash.setEnabled(false);
    tmrORBSplash.setInterval(2000);
    tmrORBSplash.Tick = [this] { tmrORBSplash_Timer(); };
}

void frmORBSplash::Form_Load() {
    const StartContext& start = host_.Start();
    g.gAppDir = start.appDir;
    g.gAppDir = files::WithSlash(g.gAppDir);

    if (!state::LocationsSetUp()) {
        services::MsgBox(tr8(kFirstRunMessage), services::vbInformation + services::vbOKOnly,
                         "ORB");
        startSetup();
        g.gDBFile.close();
        services::End();
        return;
    }
    const std::string privateTmp = state::PrivateTempDir(start.runtimeDir);
    const state::Locations loc = state::ReadLocations();
    const std::string refused = state::ApplyLocations(g, loc, g.gAppDir, privateTmp);
    if (!refused.empty()) std::fprintf(stderr, "%s\n", refused.c_str());
    if (!host_.TakeInstanceLock()) {
        const bool passedOn = handOff();
        g.gDBFile.close();
        // Only a directory made for this start alone: the shared one is the running viewer's.
        state::RemovePrivateTempDir(privateTmp, false);
        services::End(passedOn ? EXIT_SUCCESS : EXIT_FAILURE);
        return;
    }
    // A configured directory is the user's, even where it is the private one.
    const bool configured = !loc.tmp.empty() && refused.empty();
    if (!configured || g.gTmpDir.rfind(privateTmp + "/", 0) != 0) host_.RemoveAtEnd(privateTmp);
    tmrORBSplash.setEnabled(true);
    Show();
}

// Stopped first: the main window's load destroys this window as soon as an event loop runs,
// and a message box on the first page runs one before the load returns here.
void frmORBSplash::tmrORBSplash_Timer() {
    tmrORBSplash.setEnabled(false);
    host_.LoadMainWindow();
}

// The setup program comes with ORB; a missing one starts nothing, and ORB ends all the same.
void frmORBSplash::startSetup() {
    process::Shell(process::Companion(g.gAppDir, "UMASetup"), {});
}

// The loader writes the hand-over file where the running viewer looks for it, in that
// viewer's working directory; a relative database path is made absolute first, so it still
// names the file this start meant.
bool frmORBSplash::handOff() {
    const StartContext& start = host_.Start();
    const std::string line = process::JoinArguments(start.arguments);
    const std::string request = state::HandOffRequest(line, start.workingDir);
    const std::string viewerDir =
        state::InstanceLock::RunningViewerDir(start.runtimeDir).value_or(start.workingDir);
    // Waited for, so that a request nobody took is said in a box, not only on the loader's
    // standard error where a start from the desktop leaves it unread.
    std::string errors;
    const int status =
        process::Run({process::Companion(g.gAppDir, "orbldr"),
                      request == line ? start.arguments : std::vector<std::string>{request},
                      services::ShellWindow::NormalFocus, viewerDir},
                     errors);
    if (status == 0) return true;
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' '))
        errors.pop_back();
    services::MsgBox(errors.empty() ? tr8("The running ORB could not be reached.") : errors,
                     services::vbCritical + services::vbOKOnly, "ORB");
    return false;
}

} // namespace orb::window
