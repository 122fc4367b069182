// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's single-instance channel: the running program owns its application id as a
// name on the session bus and answers org.freedesktop.Application there. A file manager's
// open, a launcher's activation and a second start of the program all arrive as requests, in
// the order the bus delivers them, each with the activation token the session gave it.
#include <memory>
#include <string>

class QObject;

namespace instance {

struct Request {
    std::string text;            // an invocation text; empty: only bring the window forward
    std::string activationToken; // xdg-activation token or X startup id; may be empty
};

class RequestSink {
  public:
    virtual ~RequestSink() = default;
    // Called on the thread of the event loop, once per request, in the order they came, after
    // the caller has had its answer.
    virtual void TakeRequest(Request request) = 0;
};

// No request is longer; a longer one is refused, as the hand-over file refuses it.
inline constexpr std::size_t kRequestLimit = 64 * 1024;
// The action of ActivateAction that carries an invocation text: one parameter, its bytes.
inline constexpr const char* kRequestAction = "request";

// The object path org.freedesktop.Application is served at for an application id.
std::string ObjectPath(const std::string& appId);

class ApplicationService {
  public:
    ApplicationService();
    ~ApplicationService();
    ApplicationService(const ApplicationService&) = delete;
    ApplicationService& operator=(const ApplicationService&) = delete;
    // Serves the interface and takes appId on the session bus. False when there is no bus or
    // another process has the name: the program then goes on without the channel.
    bool Register(const std::string& appId, RequestSink& sink);

  private:
    std::unique_ptr<QObject> adaptorHost_;
    std::string name_;
};

enum class Delivery {
    NotRunning, // no bus, or nobody owns the name: the caller uses another way
    Taken,      // the running program has the request
    Refused,    // it answered with an error: error says which
};
struct DeliveryResult {
    Delivery delivery = Delivery::NotRunning;
    std::string error;
};
// Hands request to the program that owns appId on the session bus, waiting for its answer.
// Never starts the program through the bus: a name without an owner is NotRunning.
DeliveryResult SendRequest(const std::string& appId, const Request& request);

// The activation token the session gave this process: XDG_ACTIVATION_TOKEN on Wayland,
// DESKTOP_STARTUP_ID on X; empty when there is none.
std::string TokenFromEnvironment();

} // namespace instance
