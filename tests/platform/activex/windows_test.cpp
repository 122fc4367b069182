// SPDX-License-Identifier: GPL-3.0-or-later
// Window procedures, subclassing, capture and the tooltip window class.
#include <gtest/gtest.h>

#include <QToolTip>
#include <QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "platform/activex/windows.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/pump.h"
#include "tests/support/test_services.h"

namespace {

using namespace activex;

// Creates windows over Qt widgets, sends them messages directly and compares the replies with what
// Qt or the fake services then hold. The two recording procedures append to this shared list, so
// the subclassing test clears it before each stage it compares. The tooltip test works the other
// way round: its tool window is asked for text through a notification and the answer must turn up
// in QToolTip.
std::vector<std::string> calls;

LRESULT base(HWND, UINT msg, WPARAM, LPARAM) {
    calls.push_back("base " + std::to_string(msg));
    return 7;
}

// At namespace scope because a window procedure is a plain function pointer and can capture
// nothing. The test stores the replaced procedure here before it sends the first message through
// hook.
LONG_PTR previous = 0;
LRESULT hook(HWND h, UINT msg, WPARAM w, LPARAM l) {
    calls.push_back("hook " + std::to_string(msg));
    return CallWindowProcA(reinterpret_cast<WNDPROC>(previous), h, msg, w, l);
}

TEST(Windows, SubclassingChainsToTheReplacedProcedure) {
    AppGuard app;
    QWidget w;
    calls.clear();
    const HWND h = CreateWidgetWindow(&w, base, nullptr);
    previous = SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&hook));
    EXPECT_EQ(previous, reinterpret_cast<LONG_PTR>(&base));
    // WM_MOUSEMOVE is 512. hook runs first and hands the message on to base, whose 7 travels back
    // through hook as the result.
    EXPECT_EQ(SendMessageA(h, WM_MOUSEMOVE, 0, 0), 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"hook 512", "base 512"}));
    EXPECT_EQ(SetWindowLongA(h, GWL_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongA(h, GWL_USERDATA), 42);
    SetWindowLongA(h, GWL_WNDPROC, previous);
    calls.clear();
    SendMessageA(h, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"base 512"}));
    EXPECT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessageA(h, WM_MOUSEMOVE, 0, 0), 0); // a stale handle reaches nothing
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(Windows, LParamCarriesSignedCoordinates) {
    // The low word holds 0xFFFD for -3. Read unsigned it would be 65533, so the macro has to
    // sign-extend it.
    const LPARAM l = MAKELPARAM(-3, 40);
    EXPECT_EQ(GET_X_LPARAM(l), -3);
    EXPECT_EQ(GET_Y_LPARAM(l), 40);
}

TEST(Windows, CaptureFollowsTheWidget) {
    AppGuard app;
    QWidget w;
    // Qt lets only visible widgets grab the mouse, so the widget is shown before SetCapture.
    w.show();
    const HWND h = CreateWidgetWindow(&w, base, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(h);
    EXPECT_EQ(GetCapture(), h);
    EXPECT_EQ(QWidget::mouseGrabber(), &w);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    DestroyWindow(h);
}

TEST(Windows, PlaySoundGoesToTheSoundsServiceAndWaitsOnlyWithoutAsync) {
    testsupport::ScopedTestServices fakes;
    EXPECT_TRUE(PlaySoundA("MenuCommand", nullptr, SND_SYNC));
    EXPECT_TRUE(PlaySoundA("MenuPopup", nullptr, SND_ASYNC));
    EXPECT_EQ(fakes.sounds->played, (std::vector<std::string>{"MenuCommand", "MenuPopup"}));
    EXPECT_EQ(fakes.sounds->waited, (std::vector<bool>{true, false}));
}

// A tool window that answers the tooltip's text request.
LRESULT answering(HWND, UINT msg, WPARAM, LPARAM l) {
    if (msg == WM_NOTIFY) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(l);
        // The code is checked before szText is touched, because other notifications carry other
        // structures behind the same header.
        if (info->hdr.code == TTN_NEEDTEXTA) std::strcpy(info->szText, "asked for");
    }
    return 0;
}

TEST(ToolTipWindow, AsksItsToolForTheTextAndShowsItThroughTheToolkit) {
    AppGuard app;
    EXPECT_EQ(
        CreateWindowExA(0, "button", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    InitCommonControls();
    const HWND tip =
        CreateWindowExA(WS_EX_TOPMOST, "tooltips_class32", nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(tip));
    QWidget w;
    w.resize(20, 20);
    w.show();
    const HWND tool = CreateWidgetWindow(&w, answering, nullptr);
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = tool;
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    // A marker rather than a pointer to text: it makes the tooltip ask ti.hwnd through WM_NOTIFY,
    // which lands in answering.
    ti.lpszText = LPSTR_TEXTCALLBACKA;
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)), 1);
    SendMessageA(tip, TTM_ACTIVATE, 1, 0);

    MSG move{tool, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    SendMessageA(tip, TTM_POPUP, 0, 0);
    EXPECT_EQ(QToolTip::text(), "asked for");

    // Inactive, it shows nothing.
    QToolTip::hideText();
    SendMessageA(tip, TTM_ACTIVATE, 0, 0);
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    SendMessageA(tip, TTM_POPUP, 0, 0);
    // hideText takes the tip down on a timer, so events must run before its visibility can be
    // judged.
    testsupport::pumpUntil([] { return !QToolTip::isVisible(); });
    EXPECT_FALSE(QToolTip::isVisible());

    DestroyWindow(tool); // its tools go with it
    // Active again, so that only the lost tool can keep the tip from showing.
    SendMessageA(tip, TTM_ACTIVATE, 1, 0);
    SendMessageA(tip, TTM_POPUP, 0, 0);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(DestroyWindow(tip));
}

} // namespace
