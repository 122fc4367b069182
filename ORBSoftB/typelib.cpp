// SPDX-License-Identifier: GPL-3.0-or-later
#include "ORBSoftB/typelib.h"

#include <array>
#include <cstdint>

namespace orbsoftb {
namespace {

using namespace activex;

// These codes must agree with the C++ types the control uses: a VARIANT_BOOL property is described
// as VT_BOOL and a string one as VT_BSTR.
constexpr std::uint16_t kBool = VT_BOOL;
constexpr std::uint16_t kString = VT_BSTR;
// The colour and the picture share one code, so the code alone cannot tell them apart; the third
// field of a ParamDesc gives the type's name.
constexpr std::uint16_t kColour = VT_USERDEFINED;  // OLE_COLOR
constexpr std::uint16_t kPicture = VT_USERDEFINED; // Picture

// One argument list per property, used by its put; the matching get passes an empty list because
// it takes no argument.
constexpr ParamDesc pToolTip[] = {{"sToolTip", kString}};
constexpr ParamDesc pPlaySounds[] = {{"bPlaySounds", kBool}};
constexpr ParamDesc pMaskColor[] = {{"clrMaskColor", kColour, "OLE_COLOR"}};
constexpr ParamDesc pUseMaskColor[] = {{"bUseMaskColor", kBool}};
constexpr ParamDesc pBackColor[] = {{"clrBackColor", kColour, "OLE_COLOR"}};
// VT_BYREF goes with the INVOKE_PROPERTYPUTREF row below: the picture is the one property set by
// reference.
constexpr ParamDesc pPicture[] = {{"picPicture", kPicture | VT_BYREF, "Picture"}};
constexpr ParamDesc pUrl[] = {{"Url", kString}};
constexpr ParamDesc pEnabled[] = {{"bEnabled", kBool}};

// Each help text is shared by a property's put and get, so the two rows cannot drift apart.
constexpr std::string_view hToolTip =
    "Returns/sets the text displayed when the mouse is paused over the control.";
constexpr std::string_view hPlaySounds =
    "Returns or sets whether or not system sounds are played for user generated events.";
constexpr std::string_view hMaskColor =
    "Returns or sets a color in a button's picture to be a 'mask' (that is, transparent).";
constexpr std::string_view hUseMaskColor =
    "Returns or sets a value that determines whether the color assigned in the MaskColor "
    "property is used as a 'mask'. (That is, used to create transparent regions.)";
constexpr std::string_view hBackColor =
    "Returns/sets the background color used to display text and graphics in an object.";
constexpr std::string_view hPicture = "Returns or sets a graphic to be displayed  on the control.";
constexpr std::string_view hUrl =
    "Returns or sets the URL address of a picture to be used instead of the Picture property.";
constexpr std::string_view hEnabled = "Returns/sets a value that determines whether an object "
                                      "can respond to user-generated events.";

// Each property's put, then its get, in slot order.
constexpr MemberDesc properties[] = {
    {DISPID_ToolTipText, "ToolTipText", INVOKE_PROPERTYPUT, VT_VOID, pToolTip, hToolTip},
    {DISPID_ToolTipText, "ToolTipText", INVOKE_PROPERTYGET, kString, {}, hToolTip},
    {DISPID_PlaySounds, "PlaySounds", INVOKE_PROPERTYPUT, VT_VOID, pPlaySounds, hPlaySounds,
     ";Behavior"},
    {DISPID_PlaySounds, "PlaySounds", INVOKE_PROPERTYGET, kBool, {}, hPlaySounds, ";Behavior"},
    {DISPID_MaskColor, "MaskColor", INVOKE_PROPERTYPUT, VT_VOID, pMaskColor, hMaskColor,
     "StandardColor;Appearance"},
    {DISPID_MaskColor,
     "MaskColor",
     INVOKE_PROPERTYGET,
     kColour,
     {},
     hMaskColor,
     "StandardColor;Appearance"},
    {DISPID_UseMaskColor, "UseMaskColor", INVOKE_PROPERTYPUT, VT_VOID, pUseMaskColor, hUseMaskColor,
     ";Appearance"},
    {DISPID_UseMaskColor,
     "UseMaskColor",
     INVOKE_PROPERTYGET,
     kBool,
     {},
     hUseMaskColor,
     ";Appearance"},
    {DISPID_BACKCOLOR, "BackColor", INVOKE_PROPERTYPUT, VT_VOID, pBackColor, hBackColor},
    {DISPID_BACKCOLOR, "BackColor", INVOKE_PROPERTYGET, kColour, {}, hBackColor},
    {DISPID_Picture, "Picture", INVOKE_PROPERTYPUTREF, VT_VOID, pPicture, hPicture,
     "StandardPicture;Appearance"},
    {DISPID_Picture,
     "Picture",
     INVOKE_PROPERTYGET,
     kPicture,
     {},
     hPicture,
     "StandardPicture;Appearance"},
    {DISPID_URLPicture, "URLPicture", INVOKE_PROPERTYPUT, VT_VOID, pUrl, hUrl},
    {DISPID_URLPicture, "URLPicture", INVOKE_PROPERTYGET, kString, {}, hUrl},
    {DISPID_ENABLED, "Enabled", INVOKE_PROPERTYPUT, VT_VOID, pEnabled, hEnabled},
    {DISPID_ENABLED, "Enabled", INVOKE_PROPERTYGET, kBool, {}, hEnabled},
};

// The three mouse events share this list, so a change here alters all their signatures. The
// arguments are passed by reference, so a handler gets addresses rather than plain values.
constexpr ParamDesc pMouse[] = {{"Button", VT_I2 | VT_BYREF},
                                {"Shift", VT_I2 | VT_BYREF},
                                {"x", VT_R4 | VT_BYREF},
                                {"y", VT_R4 | VT_BYREF}};
// The leading numbers are the dispatch ids by which a host's event sink tells the events apart.
// Renumbering one would break hosts already built against it.
constexpr MemberDesc events[] = {
    {1, "Click", INVOKE_FUNC, VT_VOID, {}},         {2, "MouseUp", INVOKE_FUNC, VT_VOID, pMouse},
    {3, "MouseDown", INVOKE_FUNC, VT_VOID, pMouse}, {4, "MouseMove", INVOKE_FUNC, VT_VOID, pMouse},
    {5, "PopUp", INVOKE_FUNC, VT_VOID, {}},
};

// Both entries are defaults, one for each direction: the first is the interface the control
// implements, while FSOURCE marks the one it calls on its host.
constexpr ImplType implemented[] = {
    {&IID__SoftCmd, IMPLTYPEFLAG_FDEFAULT},
    {&DIID___SoftCmd, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};

// The order matters: SoftCmdInterface() and SoftCmdEvents() pick entries 0 and 2 by position. An
// entry added anywhere but at the end means changing those indices.
constexpr TypeInfoDesc types[] = {
    {TypeKind::Dispatch, "_SoftCmd", IID__SoftCmd, "Soft Button Control",
     TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE, 1, 0,
     properties},
    {TypeKind::CoClass,
     "SoftCmd",
     CLSID_SoftCmd,
     "Soft Button Control",
     TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
     1,
     0,
     {},
     implemented},
    {TypeKind::Dispatch, "__SoftCmd", DIID___SoftCmd, "Soft Button Control", TYPEFLAG_FHIDDEN, 1, 0,
     events},
};

// This one object is both registered with the module and returned by TypeLib().
constexpr TypeLibDesc library{"ORBSoftB", "ORB Soft Button Control", LIBID_ORBSoftB, 1, 0, 0x0409,
                              types};

// The toolbox picture: a flat button with an arrow pointer on it. Palette indices:
// '.' face, 'w' highlight, 'd' shadow, 'k' black, 'b' blue.
constexpr std::uint32_t toolboxPalette[] = {0xC0C0C0, 0xFFFFFF, 0x808080, 0x000000, 0x0000C0};
// Each row needs 16 characters, as the conversion below reads columns 0 to 15 of every row.
constexpr const char* toolboxRows[15] = {
    "................", //
    ".wwwwwwwwwwwwwd.", //
    ".w............d.", //
    ".w..bbbbbbbb..d.", //
    ".w..b......b..d.", //
    ".w..b.kk...b..d.", //
    ".w..b.kkk..b..d.", //
    ".w..b.kkkk.b..d.", //
    ".w..b.kkkkkb..d.", //
    ".w..b.kk.k.b..d.", //
    ".w..b....kkb..d.", //
    ".w..bbbbbbbb..d.", //
    ".w............d.", //
    ".dddddddddddddd.", //
    "................", //
};
// Built at compile time, one byte per pixel, row after row from the top. A row too short to be
// read stops the build instead of failing at run time.
constexpr std::array<std::uint8_t, 16 * 15> toolboxBits = [] {
    std::array<std::uint8_t, 16 * 15> bits{};
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = toolboxRows[y][x];
            // The numbers are positions in toolboxPalette, so both must change together. Row 5,
            // column 6 is 'k', so bits[5 * 16 + 6], which is bits[86], becomes 3, the black entry.
            // A character not listed falls through to 0, the face colour.
            bits[y * 16 + x] = c == 'w' ? 1 : c == 'd' ? 2 : c == 'k' ? 3 : c == 'b' ? 4 : 0;
        }
    return bits;
}();
// Width and height must match the 16 * 15 bytes of toolboxBits.
constexpr BitmapResource bitmaps[] = {
    {kToolboxBitmap, 16, 15, 8, toolboxPalette, toolboxBits},
};

// The class id is the one the coclass entry carries, so the name and the type library lead to the
// same class.
constexpr ClassEntry classes[] = {{kProgId, CLSID_SoftCmd}};

// Only the address counts: it lies inside this library, which lets ModuleOfAddress find the module
// it belongs to.
const int anchor = 0;
// The variable exists for its initialiser, which registers the module while the library's statics
// are set up. The tables it points to are constexpr, so they are ready by then whatever the order
// of initialisation.
[[maybe_unused]] const bool registered =
    RegisterModule(ModuleInfo{ModuleOfAddress(&anchor), &library, bitmaps, classes});

} // namespace

// The reference is to static data and stays valid while the library is loaded.
const TypeLibDesc& TypeLib() {
    return library;
}
const TypeInfoDesc& SoftCmdInterface() {
    return types[0];
}
// Index 2, because the coclass sits between the two interfaces.
const TypeInfoDesc& SoftCmdEvents() {
    return types[2];
}
// Looks the module up from the same address as the registration does, so both yield the same
// handle.
HINSTANCE LibraryInstance() {
    return ModuleOfAddress(&anchor);
}

} // namespace orbsoftb
