// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's type library and resources, carried as data: what a host reads to find the
// control's properties and events, and the toolbox bitmap (resource 30000).
#include <span>
#include <string_view>

#include "platform/activex/module.h"
#include "platform/activex/typelib.h"

namespace orbsoftb {

inline constexpr activex::GUID LIBID_ORBSoftB = {
    0xA7602203, 0xF4DD, 0x11D1, {0x87, 0x6A, 0xB1, 0x99, 0x71, 0x13, 0x02, 0x5E}};
inline constexpr activex::GUID IID__SoftCmd = {
    0xA7602200, 0xF4DD, 0x11D1, {0x87, 0x6A, 0xB1, 0x99, 0x71, 0x13, 0x02, 0x5E}};
inline constexpr activex::GUID CLSID_SoftCmd = {
    0xA7602201, 0xF4DD, 0x11D1, {0x87, 0x6A, 0xB1, 0x99, 0x71, 0x13, 0x02, 0x5E}};
inline constexpr activex::GUID DIID___SoftCmd = {
    0xA7602202, 0xF4DD, 0x11D1, {0x87, 0x6A, 0xB1, 0x99, 0x71, 0x13, 0x02, 0x5E}};

inline constexpr std::string_view kProgId = "ORBSoftB.SoftCmd";

inline constexpr activex::DISPID DISPID_URLPicture = 0x68030000;
inline constexpr activex::DISPID DISPID_Picture = 0x68030001;
inline constexpr activex::DISPID DISPID_UseMaskColor = 0x68030002;
inline constexpr activex::DISPID DISPID_MaskColor = 0x68030003;
inline constexpr activex::DISPID DISPID_PlaySounds = 0x68030004;
inline constexpr activex::DISPID DISPID_ToolTipText = 0x68030005;

// The control's property pages and its size when first placed, in twips.
inline constexpr std::string_view kPropertyPages[] = {"StandardColor", "StandardPicture"};
inline constexpr int kDesignWidth = 1440, kDesignHeight = 1155;

inline constexpr int kToolboxBitmap = 30000;

const activex::TypeLibDesc& TypeLib();
const activex::TypeInfoDesc& SoftCmdInterface(); // _SoftCmd
const activex::TypeInfoDesc& SoftCmdEvents();    // __SoftCmd

// The library's own module handle (its load address).
activex::HINSTANCE LibraryInstance();

} // namespace orbsoftb
