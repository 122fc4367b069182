// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop event sounds through libcanberra and the freedesktop sound theme. A sound that is
// waited for returns when it has ended (or after a bound, from a server that never says so);
// one that is not returns once it has started. No sound, or no sound server, returns at once.
#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/services/services.h"

namespace activex {
namespace {

struct Finished {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
};

void onFinished(ca_context*, std::uint32_t, int, void* data) {
    auto* keep = static_cast<std::shared_ptr<Finished>*>(data);
    {
        std::lock_guard g((*keep)->m);
        (*keep)->done = true;
    }
    (*keep)->cv.notify_all();
    delete keep;
}

// The sound theme's names for the events the programs name.
const char* themeName(const std::string& event) {
    if (event == "MenuCommand") return "menu-click";
    if (event == "MenuPopup") return "menu-popup";
    return event.c_str();
}

class CanberraSounds : public services::Sounds {
  public:
    ~CanberraSounds() override {
        if (context_) ca_context_destroy(context_);
    }
    void play(const std::string& eventName, bool wait) override {
        std::unique_lock serial(lock_);
        if (!context_ && ca_context_create(&context_) != CA_SUCCESS) {
            context_ = nullptr;
            return;
        }
        ca_proplist* props = nullptr;
        if (ca_proplist_create(&props) != CA_SUCCESS) return;
        ca_proplist_sets(props, CA_PROP_EVENT_ID, themeName(eventName));
        const std::uint32_t id = ++id_;
        if (!wait) {
            ca_context_play_full(context_, id, props, nullptr, nullptr);
            ca_proplist_destroy(props);
            return;
        }
        auto finished = std::make_shared<Finished>();
        auto* keep = new std::shared_ptr<Finished>(finished);
        const int r = ca_context_play_full(context_, id, props, onFinished, keep);
        ca_proplist_destroy(props);
        if (r != CA_SUCCESS) {
            delete keep; // no callback comes for a sound that never started
            return;
        }
        // Others may play while this one is waited for.
        serial.unlock();
        std::unique_lock waiting(finished->m);
        // A server that never answers must not hold the caller for good.
        if (!finished->cv.wait_for(waiting, std::chrono::seconds(10),
                                   [&] { return finished->done; })) {
            waiting.unlock();
            std::lock_guard again(lock_);
            ca_context_cancel(context_, id);
        }
    }

  private:
    std::mutex lock_;
    ca_context* context_ = nullptr;
    std::uint32_t id_ = 0;
};

[[maybe_unused]] const bool provided = services::provide<services::Sounds>(
    &services::Registry::sounds, std::make_shared<CanberraSounds>());

} // namespace
} // namespace activex
