// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/windows.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

// After the C++ headers: Xlib defines macros such as None, Bool and Status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
extern "C" {
#include <xdo.h>
}

namespace process {

namespace {

// libxdo's own pause between a key's press and release, in microseconds.
constexpr useconds_t kKeyDelay = 12000;
// How long a window manager gets to hand the focus over, in polls of kPoll microseconds.
constexpr int kActivationPolls = 40;
constexpr useconds_t kPoll = 25000;
// Top-level windows stand under the root, or under a window manager's frame or two.
constexpr int kSearchDepth = 4;

// X errors (a window that went away between two requests) are counted, not fatal. Xlib's
// handler is process-wide, so the previous one comes back when the scope ends.
class ErrorTrap {
  public:
    explicit ErrorTrap(Display* d) : d_(d) {
        XSync(d_, False);
        errors_ = 0;
        previous_ = XSetErrorHandler(&ErrorTrap::count);
    }
    ~ErrorTrap() {
        XSync(d_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool failed() const {
        XSync(d_, False);
        return errors_ > 0;
    }

  private:
    static int count(Display*, XErrorEvent*) {
        ++errors_;
        return 0;
    }
    static inline int errors_ = 0;
    Display* d_;
    XErrorHandler previous_;
};

struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) XFree(p);
    }
};

// A property of 32-bit items (windows, atoms) as Xlib hands them out: one long each.
std::vector<unsigned long> longProperty(Display* d, Window w, const char* name, Atom type) {
    Atom property = XInternAtom(d, name, True);
    if (property == None) return {};
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 1 << 16, False, type, &actualType, &format, &count,
                           &after, &data) != Success)
        return {};
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (actualType != type || format != 32 || !data) return {};
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    return {items, items + count};
}

bool hasProperty(Display* d, Window w, const char* name) {
    Atom property = XInternAtom(d, name, True);
    if (property == None) return false;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 0, False, AnyPropertyType, &actualType, &format,
                           &count, &after, &data) != Success)
        return false;
    if (data) XFree(data);
    return actualType != None;
}

struct Tree {
    Window root = 0, parent = 0;
    std::vector<Window> children; // bottom of the stack first
};

std::optional<Tree> queryTree(Display* d, Window w) {
    Tree t;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &t.root, &t.parent, &children, &n)) return std::nullopt;
    if (children) {
        t.children.assign(children, children + n);
        XFree(children);
    }
    return t;
}

std::string windowName(const xdo_t* x, Window w) {
    unsigned char* name = nullptr;
    int length = 0, type = 0;
    if (xdo_get_window_name(x, w, &name, &length, &type) != XDO_SUCCESS || !name) return {};
    std::unique_ptr<unsigned char, XFreeDeleter> owned(name);
    return std::string(reinterpret_cast<const char*>(name), static_cast<std::size_t>(length));
}

// A main window the user can see: mapped, managed by the window manager (or, with none
// running, a child of the root), owned by no other window. Notes and dialogs are owned, and
// pop-ups bypass the window manager; neither is a program's main window.
bool isVisibleTopLevel(Display* d, Window w, const Tree& t) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a)) return false;
    if (a.override_redirect || a.map_state != IsViewable) return false;
    Window owner = 0;
    if (XGetTransientForHint(d, w, &owner) && owner != 0) return false;
    return t.parent == t.root || hasProperty(d, w, "WM_STATE");
}

// Where a window stands among the root's children: higher is more recently raised.
long stackingPosition(Display* d, Window w) {
    Window child = w;
    for (auto t = queryTree(d, child); t && t->parent != t->root; t = queryTree(d, child))
        child = t->parent;
    auto rootTree = queryTree(d, DefaultRootWindow(d));
    if (!rootTree) return -1;
    for (std::size_t i = rootTree->children.size(); i-- > 0;)
        if (rootTree->children[i] == child) return static_cast<long>(i);
    return -1;
}

bool isSelfOrDescendant(Display* d, Window w, Window ancestor) {
    for (int depth = 0; w != 0 && depth < 64; ++depth) {
        if (w == ancestor) return true;
        auto t = queryTree(d, w);
        if (!t || w == t->root) return false;
        w = t->parent;
    }
    return false;
}

} // namespace

XWindows::XWindows(std::string display) : display_(std::move(display)) {}

XWindows::~XWindows() {
    if (xdo_) xdo_free(xdo_); // closes the display it was given
}

bool XWindows::connect() {
    if (tried_) return xdo_ != nullptr;
    tried_ = true;
    std::string name = display_;
    if (name.empty()) {
        const char* env = std::getenv("DISPLAY");
        name = env ? env : "";
    }
    if (name.empty()) return false;
    // Opened here rather than by xdo_new, which reports a failure on standard error.
    Display* d = XOpenDisplay(name.c_str());
    if (!d) return false;
    xdo_ = xdo_new_with_opened_display(d, name.c_str(), 1);
    if (!xdo_) {
        XCloseDisplay(d);
        return false;
    }
    xdo_->quiet = 1;
    return true;
}

// libxdo's own window search frees a child list twice when a window goes away while it walks
// the tree (as window manager frames and other loaders' windows do all the time); the walk
// here asks each window once and passes over any that is gone.
void XWindows::collect(unsigned long window, const std::string& title, int depth,
                       std::vector<unsigned long>& found) {
    Display* d = xdo_->xdpy;
    auto t = queryTree(d, window);
    if (!t) return;
    if (depth > 0 && windowName(xdo_, window) == title && isVisibleTopLevel(d, window, *t))
        found.push_back(window);
    if (depth >= kSearchDepth) return;
    for (Window child : t->children)
        collect(child, title, depth + 1, found);
}

unsigned long XWindows::find(const std::string& title) {
    Display* d = xdo_->xdpy;
    std::vector<unsigned long> candidates;
    collect(DefaultRootWindow(d), title, 0, candidates);

    // The window manager lists the windows it manages in the order they were mapped; without
    // one, the stacking order is all there is.
    const std::vector<unsigned long> clients =
        longProperty(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
    auto mapped = [&](Window w) -> long {
        for (std::size_t i = clients.size(); i-- > 0;)
            if (clients[i] == w) return static_cast<long>(i);
        return -1;
    };

    Window best = 0;
    std::pair<long, long> bestRank{-2, -2};
    for (Window w : candidates) {
        std::pair<long, long> rank{mapped(w), stackingPosition(d, w)};
        if (rank > bestRank) best = w, bestRank = rank;
    }
    return best;
}

bool XWindows::giveFocus(unsigned long window) {
    Display* d = xdo_->xdpy;
    const Window w = window;
    Atom activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", True);
    std::vector<unsigned long> supported =
        longProperty(d, DefaultRootWindow(d), "_NET_SUPPORTED", XA_ATOM);
    bool managed = false;
    for (unsigned long a : supported)
        managed = managed || (activeWindow != None && a == activeWindow);
    if (managed) {
        // A window manager raises the window, switches to its desktop and focuses it.
        xdo_activate_window(xdo_, w);
        for (int i = 0; i < kActivationPolls; ++i) {
            Window active = 0;
            if (xdo_get_active_window(xdo_, &active) == XDO_SUCCESS && active == w) return true;
            ::usleep(kPoll);
        }
    }
    // No window manager to ask, or it did not listen: raise and focus the window directly.
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XSync(d, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return isSelfOrDescendant(d, focus, w);
}

bool XWindows::activate(const std::string& title) {
    activated_ = 0;
    if (!connect()) return false;
    Window w = 0;
    {
        // Errors here are other programs' windows that went away meanwhile.
        ErrorTrap ignored(xdo_->xdpy);
        w = find(title);
    }
    if (w == 0) return false;
    ErrorTrap trap(xdo_->xdpy);
    if (!giveFocus(w) || trap.failed()) return false;
    activated_ = w;
    return true;
}

bool XWindows::sendEnter() {
    if (!xdo_ || activated_ == 0) return false;
    ErrorTrap trap(xdo_->xdpy);
    int result = xdo_send_keysequence_window(xdo_, activated_, "Return", kKeyDelay);
    // Once the server has handled the requests, both events wait in the window's queue: the
    // program reads them in order even after this process has ended.
    XSync(xdo_->xdpy, False);
    return result == XDO_SUCCESS && !trap.failed();
}

namespace {

[[maybe_unused]] const bool provided = services::provide<services::Windows>(
    &services::Registry::windows, std::make_shared<XWindows>());

} // namespace

} // namespace process
