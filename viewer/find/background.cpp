// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/find/background.h"

namespace orb::find {

void BackgroundBuild::Start(const std::string& dbPath, const std::string& root) {
    Cancel();
    cancel_ = false;
    progress_.done = 0;
    progress_.total = 0;
    state_ = State::Running;
    thread_ = std::thread([this, dbPath, root] {
        switch (BuildIndex(dbPath, root, cancel_, &progress_)) {
        case BuildStatus::Built:
            state_ = State::Built;
            break;
        case BuildStatus::Cancelled:
            state_ = State::Cancelled;
            break;
        case BuildStatus::Failed:
            state_ = State::Failed;
            break;
        }
    });
}

void BackgroundBuild::Cancel() {
    if (!thread_.joinable()) return;
    cancel_ = true;
    thread_.join();
}

} // namespace orb::find
