// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building a database's index off the window's thread: the window starts it, polls its
// state and progress from a timer, and cancels it when it closes or another database opens.
#include <atomic>
#include <string>
#include <thread>

#include "viewer/find/index.h"

namespace orb::find {

class BackgroundBuild {
  public:
    enum class State { Idle, Running, Built, Cancelled, Failed };

    BackgroundBuild() = default;
    ~BackgroundBuild() { Cancel(); }
    BackgroundBuild(const BackgroundBuild&) = delete;
    BackgroundBuild& operator=(const BackgroundBuild&) = delete;

    // Builds the index of dbPath under root; a build still running is cancelled first.
    void Start(const std::string& dbPath, const std::string& root);
    // Stops a running build at its next document and waits for it; the state becomes
    // Cancelled. Nothing happens when none runs.
    void Cancel();
    State state() const { return state_.load(); }
    const Progress& progress() const { return progress_; }

  private:
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<State> state_{State::Idle};
    Progress progress_;
};

} // namespace orb::find
