// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building a database's index off the window's thread: the window starts it, polls its
// state and progress from a timer, and cancels it when it closes or another database opens.
#include <atomic>
#include <memory>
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
    // Tells a running build to stop and returns at once: the state is Cancelled from now on,
    // while the build winds up on its own thread (at its next document, or when the commit
    // under way ends) and removes what it had made. Nothing happens when none runs.
    void Cancel();
    State state() const;
    const Progress& progress() const { return job_->progress; }
    // Once the state is Failed: the system's reason, where it is known.
    const std::string& failure() const { return job_->failure; }

    // Waits for the builds cancelled so far in this process to have wound up. The program's
    // end waits for them too.
    static void WaitForCancelled();

  private:
    struct Job {
        std::atomic<bool> cancel{false};
        std::atomic<State> state{State::Idle};
        Progress progress;
        std::string failure; // written before the state says Failed
    };
    std::shared_ptr<Job> job_ = std::make_shared<Job>();
    std::thread thread_;
};

} // namespace orb::find
