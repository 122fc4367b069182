// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// After gtest: Xlib's macros (None, Bool, Status) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

// libxdo keeps the keyboard description it reads when it connects (one per connection) and
// never frees it; that is no fault of ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:XkbGetMap\n";
}

namespace {

TEST(XWindows, WithoutADisplayNothingIsActivated) {
    struct Row {
        const char* name;
        std::string display; // empty: $DISPLAY, unset for the row
    };
    for (const Row& r : {Row{"DISPLAY not set", ""}, Row{"no server at the name", ":no-such"}}) {
        SCOPED_TRACE(r.name);
        std::optional<std::string> saved;
        if (const char* d = std::getenv("DISPLAY")) saved = d;
        ::unsetenv("DISPLAY");
        process::XWindows windows(r.display);
        EXPECT_FALSE(windows.activate("orb"));
        EXPECT_FALSE(windows.sendEnter());
        if (saved) ::setenv("DISPLAY", saved->c_str(), 1);
    }
}

// Windows of its own on the display in $DISPLAY, made with plain Xlib.
class OnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) GTEST_SKIP() << "needs an X display: DISPLAY is not set";
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) GTEST_SKIP() << "needs an X display: cannot open " << d;
    }
    void TearDown() override {
        if (!dpy_) return;
        for (Window w : made_)
            XDestroyWindow(dpy_, w);
        XCloseDisplay(dpy_);
    }

    struct Kind {
        bool map = true;
        bool popup = false; // override-redirect, as menus and tool tips are
        Window owner = 0;   // transient for this window, as notes and dialogs are
    };
    Window make(const std::string& title, Kind kind) {
        XSetWindowAttributes a{};
        a.override_redirect = kind.popup;
        a.event_mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
        Window w = XCreateWindow(dpy_, DefaultRootWindow(dpy_), 10, 10, 120, 80, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
        made_.push_back(w);
        XStoreName(dpy_, w, title.c_str());
        Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
        XChangeProperty(dpy_, w, XInternAtom(dpy_, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
        if (kind.owner) XSetTransientForHint(dpy_, w, kind.owner);
        if (kind.map) {
            XMapWindow(dpy_, w);
            XEvent e;
            do
                XWindowEvent(dpy_, w, StructureNotifyMask, &e);
            while (e.type != MapNotify);
        }
        XSync(dpy_, False);
        return w;
    }
    Window make(const std::string& title) { return make(title, Kind{}); }

    Window focus() {
        Window f = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &f, &revert);
        return f;
    }
    // The key events each window received, as "press Return", "release Return".
    std::vector<std::string> keys(Window w) {
        XSync(dpy_, False);
        std::vector<std::string> out;
        XEvent e;
        while (XCheckWindowEvent(dpy_, w, KeyPressMask | KeyReleaseMask, &e)) {
            const char* name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
            out.push_back(std::string(e.type == KeyPress ? "press " : "release ") +
                          (name ? name : "?"));
        }
        return out;
    }

    // Titles of this test run, so windows of other programs on the display never answer.
    const std::string title_ = "orb " + std::to_string(::getpid());
    Display* dpy_ = nullptr;
    std::vector<Window> made_;
};

TEST_F(OnDisplay, ExactTitleIsActivatedAndGetsEnter) {
    // The others come later, so each of them is more recent than the target.
    Window target = make(title_);
    Window upper = make("ORB " + std::to_string(::getpid())); // letter case differs
    Window longer = make(title_ + " loader");
    Window prefixed = make("x" + title_);
    Window broken = make(title_ + "\n"); // a line end is no end of the title

    process::XWindows windows;
    ASSERT_TRUE(windows.activate(title_));
    EXPECT_EQ(focus(), target);
    ASSERT_TRUE(windows.sendEnter());
    EXPECT_EQ(keys(target), (std::vector<std::string>{"press Return", "release Return"}));
    for (Window w : {upper, longer, prefixed, broken})
        EXPECT_TRUE(keys(w).empty());
}

TEST_F(OnDisplay, MostRecentVisibleMainWindowWins) {
    Window older = make(title_);
    Window newer = make(title_);
    make(title_, {.map = false});
    make(title_, {.popup = true});
    make(title_, {.owner = newer}); // a note of the newer window, on top of it

    process::XWindows windows;
    ASSERT_TRUE(windows.activate(title_));
    EXPECT_EQ(focus(), newer);
    EXPECT_NE(focus(), older);
}

TEST_F(OnDisplay, NoWindowWithTheTitleActivatesNothing) {
    Window other = make(title_ + " loader");
    XSetInputFocus(dpy_, other, RevertToParent, CurrentTime);
    XSync(dpy_, False);

    process::XWindows windows;
    EXPECT_FALSE(windows.activate(title_));
    EXPECT_FALSE(windows.sendEnter());
    EXPECT_EQ(focus(), other);
    EXPECT_TRUE(keys(other).empty());
}

// Other programs' windows come and go while the search walks the tree: a window that is gone
// by the time it is asked about (its frame under a window manager, the loader's own window)
// is passed over, and the search still finds the viewer.
TEST_F(OnDisplay, WindowsVanishingDuringTheSearchArePassedOver) {
    Window target = make(title_);
    std::atomic<bool> done{false};
    std::thread churn([&] {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return;
        while (!done) {
            Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 20, 20, 0, 0, 0);
            for (int i = 0; i < 8; ++i)
                XCreateSimpleWindow(d, w, 0, 0, 5, 5, 0, 0, 0);
            XMapSubwindows(d, w);
            XMapWindow(d, w);
            XFlush(d);
            XDestroyWindow(d, w);
            XFlush(d);
        }
        XCloseDisplay(d);
    });
    process::XWindows windows;
    int found = 0;
    for (int i = 0; i < 300; ++i)
        found += windows.activate(title_) ? 1 : 0;
    done = true;
    churn.join();
    EXPECT_EQ(found, 300);
    EXPECT_EQ(focus(), target);
}

} // namespace
