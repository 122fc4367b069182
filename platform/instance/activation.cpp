// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance/activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "xdg-activation-v1-client-protocol.h"

// After Qt: Xlib's macros (None, Bool, Status) would clash with its names.
#include <X11/Xlib.h>

namespace instance {

namespace {

// ---- Wayland

// Qt's connection, with a queue of this file's own: the roundtrips here dispatch only the
// events of the objects made here, never Qt's.
class Activation {
  public:
    // Each early return leaves activation_ null, which the other methods read as no support.
    // Binding happens inside the roundtrip below, where global() runs for each announced
    // interface, so available() is settled once the constructor ends.
    Activation() {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (!native) return;
        display_ = static_cast<wl_display*>(
            native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
        if (!display_) return;
        queue_ = wl_display_create_queue(display_);
        // The queue is set on a wrapper, not on Qt's display object, so the registry is on queue_
        // from its creation and none of its events can land in Qt's queue. Objects made from the
        // registry inherit that queue.
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener listener{&Activation::global,
                                                   [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        // One roundtrip is enough: the compositor announces its globals before it answers the
        // sync. The bound object outlives the registry.
        wl_display_roundtrip_queue(display_, queue_);
        wl_registry_destroy(registry);
    }
    // The proxy goes before the queue it is attached to. display_ is Qt's connection and stays
    // open.
    ~Activation() {
        if (activation_) xdg_activation_v1_destroy(activation_);
        if (queue_) wl_event_queue_destroy(queue_);
    }
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

    bool available() const { return activation_ != nullptr; }

    // True means the request was written out, not that focus was granted: the protocol sends no
    // answer to it. Without the flush it could wait in the buffer until something else wrote to
    // the connection.
    bool activate(const std::string& token, wl_surface* surface) {
        if (!activation_ || !surface || token.empty()) return false;
        xdg_activation_v1_activate(activation_, token.c_str(), surface);
        return wl_display_flush(display_) >= 0;
    }

    // Blocks until the compositor answers or the roundtrips run out; the result is then empty. A
    // null surface or empty appId is simply left out of the request.
    std::string token(wl_surface* surface, const std::string& appId) {
        if (!activation_) return {};
        struct Answer {
            bool done = false;
            std::string token;
        } answer;
        xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation_);
        // Static because the proxy keeps the pointer to the listener rather than a copy.
        static const xdg_activation_token_v1_listener listener{
            [](void* data, xdg_activation_token_v1*, const char* token) {
                auto* a = static_cast<Answer*>(data);
                a->token = token ? token : "";
                a->done = true;
            }};
        xdg_activation_token_v1_add_listener(request, &listener, &answer);
        // Surface and app id describe the request, so they have to be set before the commit that
        // submits it.
        if (surface) xdg_activation_token_v1_set_surface(request, surface);
        if (!appId.empty()) xdg_activation_token_v1_set_app_id(request, appId.c_str());
        xdg_activation_token_v1_commit(request);
        // The token may arrive later than the answer to the first sync, hence up to four
        // roundtrips; a negative result is a broken connection and ends the wait.
        for (int i = 0; i < 4 && !answer.done; ++i)
            if (wl_display_roundtrip_queue(display_, queue_) < 0) break;
        // Destroyed before answer leaves scope, so a late event can't write into a dead stack
        // frame.
        xdg_activation_token_v1_destroy(request);
        return answer.token;
    }

  private:
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* self = static_cast<Activation*>(data);
        // Only the first announcement is bound, at version 1, so a second one can't replace and
        // leak the proxy.
        if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && !self->activation_)
            self->activation_ = static_cast<xdg_activation_v1*>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }

    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
};

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Never destroyed: the connection it lives on goes with the application object, before any
// destructor of a static would run.
Activation& wayland() {
    static Activation* activation = new Activation;
    return *activation;
}

// Null until the widget has a native window, so callers show it or call winId() first.
wl_surface* surfaceOf(QWidget* window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QWindow* handle = window->windowHandle();
    if (!native || !handle) return nullptr;
    return static_cast<wl_surface*>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), handle));
}

// ---- X

bool activateOnX(QWidget* window, unsigned long time) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* d = x11 ? x11->display() : nullptr;
    if (!d) return false;
    const Window w = static_cast<Window>(window->winId());
    const Window root = DefaultRootWindow(d);
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    // Sent as a pager would: the user asked for this window by starting the program again.
    XEvent e{};
    // The message goes to the root window with the substructure masks because that is where a
    // window manager listens. Format 32 makes the data an array of longs; the entries not set here
    // stay zero from the initialiser.
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = active;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = static_cast<long>(time);
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    // Sent, not granted: the window manager decides later.
    return true;
}

} // namespace

// The last "_TIME" counts, and only digits may follow it: "a_TIME120" gives 120, while
// "a_TIME12x", "a_TIME" and a number too large for the type give 0.
unsigned long StartupTime(const std::string& startupId) {
    const std::size_t at = startupId.rfind("_TIME");
    if (at == std::string::npos) return 0;
    unsigned long time = 0;
    const char* first = startupId.data() + at + 5;
    const char* last = startupId.data() + startupId.size();
    const auto [end, error] = std::from_chars(first, last, time);
    return error == std::errc() && end == last ? time : 0;
}

bool ActivateWindow(QWidget* window, const std::string& token) {
    if (!window) return false;
    // Clears only the minimised flag, so a maximised window comes back maximised.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    if (onWayland()) {
        // Without a token of the start that asked, the window asks for one itself; whether
        // that counts is the compositor's policy.
        wl_surface* surface = surfaceOf(window);
        // show() above has to come first, since surfaceOf() needs the native window. With no
        // surface, activate() returns false whatever the token.
        const std::string own = token.empty() ? wayland().token(surface, {}) : token;
        return wayland().activate(own, surface);
    }
    const bool sent = QGuiApplication::platformName() == QLatin1String("xcb") &&
                      activateOnX(window, StartupTime(token));
    // Without a window manager Qt sets the input focus itself.
    window->activateWindow();
    return sent;
}

std::string RequestActivationToken(QWidget* window, const std::string& appId) {
    if (!onWayland() || !window) return {};
    window->winId(); // the surface exists from here on, shown or not
    return wayland().token(surfaceOf(window), appId);
}

// Both variables are cleared first, so a started program never inherits a token left from an
// earlier start.
void TokenToEnvironment(const std::string& token) {
    ::unsetenv("XDG_ACTIVATION_TOKEN");
    ::unsetenv("DESKTOP_STARTUP_ID");
    if (!token.empty())
        ::setenv(onWayland() ? "XDG_ACTIVATION_TOKEN" : "DESKTOP_STARTUP_ID", token.c_str(), 1);
}

} // namespace instance
