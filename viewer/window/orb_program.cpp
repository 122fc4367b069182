// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/orb_program.h"

#include <QTimer>

#include <utility>

#include "platform/forms/form.h"
#include "platform/process/command_line.h"
#include "platform/services/services.h"
#include "viewer/reading/store.h"
#include "viewer/state/handover.h"
#include "viewer/state/invocation.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/frmorbshutdown.h"

namespace orb::window {

OrbProgram::OrbProgram(state::ViewerState& state, StartContext start)
    : g(state), start_(std::move(start)), splash_(std::make_unique<frmORBSplash>(g, *this)) {}

OrbProgram::~OrbProgram() = default;

void OrbProgram::Start() {
    splash_->Form_Load();
    // The splash waits for its timer: the database the command line names is read meanwhile.
    if (!splash_->tmrORBSplash.Enabled()) return;
    const state::Invocation request = state::ParseInvocation(CommandLine(), g.gDBPath, g.gJID);
    if (state::PlanInit(g.gDBPath, request).branch == state::InitBranch::Load)
        readAhead_.Start(request.dbPath);
    // The main window's controls are made meanwhile too, once the splash is up; they are
    // loaded and shown when its time is over.
    QTimer::singleShot(0, [this] {
        if (!main_ && splash_ && splash_->tmrORBSplash.Enabled())
            main_ = std::make_unique<frmorb>(g, *this);
    });
}

void OrbProgram::Terminate() {
    // A box or dialog that is open would otherwise keep the reader, and whatever asked, until
    // someone answers it; closed, it answers as Escape does, and its caller goes on to an end.
    forms::CloseModalWindows();
    if (main_ && main_->Visible())
        main_->widget()->close();
    else if (!shutdown_)
        services::End();
}

bool OrbProgram::TakeInstanceLock() {
    state::InstanceLock::Result r =
        state::InstanceLock::Acquire(start_.runtimeDir, start_.workingDir);
    lock_ = std::move(r.lock);
    // The one viewer of this user answers on the bus; a second start finds it there.
    if (lock_ && !start_.appId.empty()) bus_.Register(start_.appId, *this);
    return !r.anotherViewer;
}

void OrbProgram::TakeRequest(instance::Request request) {
    if (shutdown_)
        afterHalt_ = std::move(request);
    else if (mainLoaded_)
        main_->TakeRequest(std::move(request));
    else
        early_.push_back(std::move(request));
}

void OrbProgram::LoadMainWindow() {
    if (mainLoaded_) return;
    mainLoaded_ = true;
    if (!main_) main_ = std::make_unique<frmorb>(g, *this);
    for (instance::Request& r : early_)
        main_->TakeRequest(std::move(r)); // carried out once the command line has been
    early_.clear();
    main_->Form_Load();
}

// The splash's own timer handler may still be running: it goes once the event loop has it
// back.
void OrbProgram::UnloadSplash() {
    if (!splash_) return;
    splash_->tmrORBSplash.setEnabled(false);
    splash_->Hide();
    QTimer::singleShot(0, [this] { splash_.reset(); });
}

std::string OrbProgram::CommandLine() const {
    return process::JoinArguments(start_.arguments);
}

std::unique_ptr<PreparedDatabase> OrbProgram::ReadAheadFor(const std::string& dbPath) {
    return readAhead_.Take(dbPath);
}

std::string OrbProgram::ReadingFolder() const {
    return reading::DefaultFolder();
}

std::optional<instance::Request> OrbProgram::RequestAfterHalt() {
    if (!shutdown_) return std::nullopt;
    // A loader that found this viewer's lock wrote its file where the viewer no longer looks.
    if (main_)
        if (auto text = state::ScanHandOver(g, main_->handOverDir)) afterHalt_ = {*text, {}};
    return std::exchange(afterHalt_, std::nullopt);
}

void OrbProgram::ShowShutdown() {
    if (shutdown_) return;
    shutdown_ = std::make_unique<frmORBShutdown>(g, removeAtEnd_, lock_ != nullptr);
    shutdown_->Form_Load();
}

} // namespace orb::window
