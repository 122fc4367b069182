// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tooltip window shared by the buttons of one thread, and the window procedure every
// run-time button window is subclassed with.
#include <cstdint>

#include "ORBSoftB/softcmd.h"

namespace orbsoftb {

extern thread_local HWND g_hWndToolTip;
extern thread_local VARIANT_BOOL g_bToolTipCreated;
extern thread_local std::int32_t g_lInstances;

LRESULT ToolTipWndProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The button whose address is in the window's user data; nullptr when there is none.
SoftCmd* SoftCmdFromHwnd(HWND hwnd);

} // namespace orbsoftb
