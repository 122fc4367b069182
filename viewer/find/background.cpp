// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/find/background.h"

#include <mutex>
#include <vector>

namespace orb::find {
namespace {

// The threads of cancelled builds, joined once they have ended; the last of them when the
// process ends, so no build is cut off in the middle of writing.
class Finishing {
  public:
    ~Finishing() { WaitAll(); }
    void Add(std::thread t) {
        std::lock_guard lock(m_);
        threads_.push_back(std::move(t));
    }
    void WaitAll() {
        std::vector<std::thread> all;
        {
            std::lock_guard lock(m_);
            all.swap(threads_);
        }
        for (std::thread& t : all)
            t.join();
    }

  private:
    std::mutex m_;
    std::vector<std::thread> threads_;
};

Finishing& finishing() {
    static Finishing f;
    return f;
}

} // namespace

void BackgroundBuild::Start(const std::string& dbPath, const std::string& root) {
    Cancel();
    job_ = std::make_shared<Job>();
    job_->state = State::Running;
    thread_ = std::thread([job = job_, dbPath, root] {
        switch (BuildIndex(dbPath, root, job->cancel, &job->progress, &job->failure)) {
        case BuildStatus::Built:
            job->state = State::Built;
            break;
        case BuildStatus::Cancelled:
            job->state = State::Cancelled;
            break;
        case BuildStatus::Failed:
            job->state = State::Failed;
            break;
        }
    });
}

void BackgroundBuild::Cancel() {
    if (!thread_.joinable()) return;
    job_->cancel = true;
    finishing().Add(std::move(thread_));
}

BackgroundBuild::State BackgroundBuild::state() const {
    // A cancelled build is over for the window even while its thread winds up.
    if (job_->cancel && job_->state == State::Running) return State::Cancelled;
    return job_->state;
}

void BackgroundBuild::WaitForCancelled() {
    finishing().WaitAll();
}

} // namespace orb::find
