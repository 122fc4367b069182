// SPDX-License-Identifier: GPL-3.0-or-later
#include "ORBSoftB/modtooltip.h"

namespace orbsoftb {

// Messages reach a button through the address HookWindow puts in its window's user data;
// thread-local storage gives each thread its own tooltip, and the count tells the last button to
// destroy it.
thread_local HWND g_hWndToolTip = nullptr;
thread_local VARIANT_BOOL g_bToolTipCreated = activex::VARIANT_FALSE;
thread_local std::int32_t g_lInstances = 0;

SoftCmd* SoftCmdFromHwnd(HWND hwnd) {
    return reinterpret_cast<SoftCmd*>(activex::GetWindowLongA(hwnd, activex::GWL_USERDATA));
}

LRESULT ToolTipWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    try {
        SoftCmd* button = SoftCmdFromHwnd(hwnd);
        return button ? button->HandleMessage(hwnd, uMsg, wParam, lParam) : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace orbsoftb
