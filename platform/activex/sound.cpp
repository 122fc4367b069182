// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop event sounds through libcanberra and the freedesktop sound theme. A sound that is
// waited for returns when it has ended (or after a bound, from a server that never says so);
// one that is not returns at once. No sound, or no sound server, returns at once.
//
// libcanberra talks to the sound server in the thread that asks it to play, even for a sound
// nobody waits for: it connects, and a server that takes the connection and never answers
// held a click for half a minute. So the sounds are played by a thread of their own, which
// loads libcanberra when the first sound is asked for: a start that plays none does without
// it and the sound libraries it brings.
#include <canberra.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/services/services.h"

namespace activex {
namespace {

// The sound theme's names for the events the programs name.
std::string themeName(const std::string& event) {
    if (event == "MenuCommand") return "menu-click";
    if (event == "MenuPopup") return "menu-popup";
    return event;
}

struct Request {
    std::string name;
    bool wait = false;
    // Set when a sound waited for has ended, or will not play.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    void finish() {
        {
            std::lock_guard g(m);
            done = true;
        }
        cv.notify_all();
    }
};

void onFinished(ca_context*, std::uint32_t, int, void* data) {
    auto* request = static_cast<std::shared_ptr<Request>*>(data);
    (*request)->finish();
    delete request;
}

// libcanberra's functions, from the library loaded once and kept; none when it is not there.
struct Canberra {
    decltype(&ca_context_create) context_create = nullptr;
    decltype(&ca_context_destroy) context_destroy = nullptr;
    decltype(&ca_context_play_full) context_play_full = nullptr;
    decltype(&ca_proplist_create) proplist_create = nullptr;
    decltype(&ca_proplist_destroy) proplist_destroy = nullptr;
    decltype(&ca_proplist_sets) proplist_sets = nullptr;

    bool load() {
        void* lib = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;
        auto get = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
            return fn != nullptr;
        };
        return get(context_create, "ca_context_create") &&
               get(context_destroy, "ca_context_destroy") &&
               get(context_play_full, "ca_context_play_full") &&
               get(proplist_create, "ca_proplist_create") &&
               get(proplist_destroy, "ca_proplist_destroy") &&
               get(proplist_sets, "ca_proplist_sets");
    }
};

// What the player's thread shares with the service; the thread keeps it alive as long as it
// runs, which may be past the service when a server holds it at the end of the program.
struct Player {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Request>> queue;
    bool stop = false, ended = false;
};

// Sounds asked for while the server is slow to take them: past these, a click's sound would
// come too late to mean anything, and is left out.
constexpr std::size_t kMaxWaiting = 4;

void playAll(const std::shared_ptr<Player>& player) {
    Canberra ca;
    const bool loaded = ca.load();
    ca_context* context = nullptr;
    std::uint32_t id = 0;
    for (;;) {
        std::shared_ptr<Request> r;
        {
            std::unique_lock g(player->m);
            player->cv.wait(g, [&] { return player->stop || !player->queue.empty(); });
            if (player->stop) break;
            r = std::move(player->queue.front());
            player->queue.pop_front();
        }
        if (loaded && !context && ca.context_create(&context) != CA_SUCCESS) context = nullptr;
        ca_proplist* props = nullptr;
        if (!context || ca.proplist_create(&props) != CA_SUCCESS) {
            r->finish();
            continue;
        }
        ca.proplist_sets(props, CA_PROP_EVENT_ID, r->name.c_str());
        if (!r->wait) {
            ca.context_play_full(context, ++id, props, nullptr, nullptr);
        } else {
            auto* keep = new std::shared_ptr<Request>(r);
            if (ca.context_play_full(context, ++id, props, onFinished, keep) != CA_SUCCESS) {
                delete keep; // no callback comes for a sound that never started
                r->finish();
            }
        }
        ca.proplist_destroy(props);
    }
    if (context) ca.context_destroy(context);
    std::lock_guard g(player->m);
    player->ended = true;
    player->cv.notify_all();
}

class CanberraSounds : public services::Sounds {
  public:
    ~CanberraSounds() override {
        std::unique_lock g(player_->m);
        if (!thread_.joinable()) return;
        player_->stop = true;
        player_->cv.notify_all();
        // A server that holds the player must not hold the program's end.
        const bool ended =
            player_->cv.wait_for(g, std::chrono::milliseconds(200), [&] { return player_->ended; });
        g.unlock();
        if (ended)
            thread_.join();
        else
            thread_.detach();
    }
    void play(const std::string& eventName, bool wait) override {
        auto r = std::make_shared<Request>();
        r->name = themeName(eventName);
        r->wait = wait;
        {
            std::lock_guard g(player_->m);
            if (!wait && player_->queue.size() >= kMaxWaiting) return;
            if (!thread_.joinable()) thread_ = std::thread(playAll, player_);
            player_->queue.push_back(r);
        }
        player_->cv.notify_all();
        if (!wait) return;
        // A server that never answers must not hold the caller for good.
        std::unique_lock waiting(r->m);
        r->cv.wait_for(waiting, std::chrono::seconds(10), [&] { return r->done; });
    }

  private:
    std::shared_ptr<Player> player_ = std::make_shared<Player>();
    std::thread thread_;
};

[[maybe_unused]] const bool provided = services::provide<services::Sounds>(
    &services::Registry::sounds, std::make_shared<CanberraSounds>());

} // namespace
} // namespace activex
