// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ORB as a whole program: the splash window first, then the main window, at the end the
// shutdown window; each form is made when it is needed and goes when it is done.
#include <memory>
#include <optional>
#include <vector>

#include "platform/instance/application_bus.h"

#include "viewer/state/startup.h"
#include "viewer/state/viewer_state.h"
#include "viewer/window/frmorbsplash.h"
#include "viewer/window/program_forms.h"
#include "viewer/window/read_ahead.h"

namespace orb::window {

class frmorb;
class frmORBShutdown;

class OrbProgram final : public SplashHost, public ProgramForms, public instance::RequestSink {
  public:
    OrbProgram(state::ViewerState& g, StartContext start);
    ~OrbProgram() override;

    // The splash window's load: the start goes on from there in the event loop.
    void Start();
    // SIGTERM and SIGINT close any open modal box or dialog, then the main window as the user
    // would; before there is one they end the program.
    void Terminate();

    frmORBSplash* Splash() const { return splash_.get(); }
    frmorb* MainWindow() const { return main_.get(); }
    frmORBShutdown* Shutdown() const { return shutdown_.get(); }

    // SplashHost
    const StartContext& Start() const override { return start_; }
    bool TakeInstanceLock() override;
    void LoadMainWindow() override;
    void RemoveAtEnd(const std::string& privateTmpDir) override { removeAtEnd_ = privateTmpDir; }

    // ProgramForms
    void UnloadSplash() override;
    std::string CommandLine() const override;
    void ShowShutdown() override;
    std::string ReadingFolder() const override;
    std::unique_ptr<PreparedDatabase> ReadAheadFor(const std::string& dbPath) override;

    // RequestSink: before the main window exists, requests wait here for it; once the viewer
    // halts, the last one waits for the start that RequestAfterHalt makes it.
    void TakeRequest(instance::Request request) override;
    // What another start asked for while this viewer was halting, on the bus or in the
    // hand-over file: a fresh start carries it out once this one has gone, so it is not lost
    // with the window that can no longer show it.
    std::optional<instance::Request> RequestAfterHalt();

  private:
    state::ViewerState& g;
    StartContext start_;
    std::unique_ptr<state::InstanceLock> lock_;
    instance::ApplicationService bus_;
    std::vector<instance::Request> early_;
    std::optional<instance::Request> afterHalt_;
    std::string removeAtEnd_;
    ReadAhead readAhead_;
    std::unique_ptr<frmORBSplash> splash_;
    std::unique_ptr<frmorb> main_;
    bool mainLoaded_ = false; // main_ may be made before its load
    std::unique_ptr<frmORBShutdown> shutdown_;
};

} // namespace orb::window
