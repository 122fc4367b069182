// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window handles over Qt widgets, with the window-manager calls a control relies on: a window
// procedure per window that SetWindowLongA can replace (subclassing) and CallWindowProcA
// chain to, user data, SendMessageA, mouse capture, the common controls' tooltip window
// class "tooltips_class32", and PlaySoundA. Handles are never reused, so a stale one fails
// instead of reaching another window. Everything runs on the thread that owns the windows.
// The records keep the common controls' field order with this platform's handle and pointer
// widths.
#include <cstdint>

#include "platform/activex/com.h"
#include "platform/gdi/gdi.h"

class QWidget;

namespace activex {

struct HWND__;
using HWND = HWND__*;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using BOOL = int;
using DWORD = std::uint32_t;
using LPSTR = char*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_USER = 0x0400;

inline constexpr WPARAM MK_LBUTTON = 0x1;
inline constexpr WPARAM MK_RBUTTON = 0x2;
inline constexpr WPARAM MK_SHIFT = 0x4;
inline constexpr WPARAM MK_CONTROL = 0x8;
inline constexpr WPARAM MK_MBUTTON = 0x10;

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_USERDATA = -21;

inline constexpr DWORD WS_EX_TOPMOST = 0x8;
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_ADDTOOLA = WM_USER + 4;
inline constexpr UINT TTM_DELTOOLA = WM_USER + 5;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
// Shows the tip of the tool under the pointer at once, without the wake-up delay.
inline constexpr UINT TTM_POPUP = WM_USER + 34;
inline constexpr UINT TTN_NEEDTEXTA = 0u - 520u;
inline constexpr UINT TTF_IDISHWND = 0x1;
inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(-1);

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;

constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(lo)) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(hi)) << 16));
}
constexpr int GET_X_LPARAM(LPARAM l) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(l & 0xFFFF));
}
constexpr int GET_Y_LPARAM(LPARAM l) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((l >> 16) & 0xFFFF));
}

struct TOOLINFOA {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    gdi::RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText;
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    gdi::POINT pt;
};

// A window for a widget, with its own default window procedure and a word for its framework
// (`internal`), apart from the user data that the window's code may use.
HWND CreateWidgetWindow(QWidget* widget, WNDPROC proc, void* internal);
QWidget* WindowWidget(HWND hwnd);
// The window of a widget; nullptr for a widget that has none.
HWND WidgetWindow(const QWidget* widget);
void* WindowInternal(HWND hwnd);

BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongA(HWND hwnd, int index);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void InitCommonControls();
// Only the tooltip class exists; its window shows its tools' texts with the toolkit's tool
// tip, after the toolkit's wake-up delay, asking the tool's window for the text through
// TTN_NEEDTEXTA.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, void* menu,
                     HINSTANCE instance, void* param);
DWORD GetLastError();

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Plays a desktop event sound by name through the sounds service.
// Flags of PlaySoundA: without SND_ASYNC it returns when the sound has played, with it at once.
inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
BOOL PlaySoundA(const char* sound, HINSTANCE module, DWORD flags);

} // namespace activex
