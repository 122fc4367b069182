// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A type library as data: the library, its interfaces and classes with their identifiers,
// versions, help strings and flags, and each member's DISPID, kind, argument types and
// property-browser description. A control library carries one, and host and control both
// read members from it (names to DISPIDs, event argument types).
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/activex/com.h"
#include "platform/activex/variant.h"

namespace activex {

inline constexpr DISPID DISPID_BACKCOLOR = -501;
inline constexpr DISPID DISPID_ENABLED = -514;

enum class TypeKind { Dispatch, CoClass };
enum InvokeKind : std::uint16_t {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};

// Type flags.
inline constexpr std::uint16_t TYPEFLAG_FCANCREATE = 0x2;
inline constexpr std::uint16_t TYPEFLAG_FCONTROL = 0x20;
inline constexpr std::uint16_t TYPEFLAG_FHIDDEN = 0x10;
inline constexpr std::uint16_t TYPEFLAG_FDUAL = 0x40;
inline constexpr std::uint16_t TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr std::uint16_t TYPEFLAG_FDISPATCHABLE = 0x1000;
// Implemented-interface flags of a class.
inline constexpr int IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr int IMPLTYPEFLAG_FSOURCE = 0x2;

struct ParamDesc {
    std::string_view name;
    std::uint16_t vt;               // VarType, with VT_BYREF for an argument passed by reference
    std::string_view typeName = {}; // for VT_USERDEFINED: "OLE_COLOR", "Picture"
};

struct MemberDesc {
    DISPID memid;
    std::string_view name;
    InvokeKind kind;
    std::uint16_t vtResult;
    std::span<const ParamDesc> params;
    std::string_view helpString = {};
    // The property page before the ";", the category after it; empty: none.
    std::string_view attributes = {};
};

struct ImplType {
    const GUID* iid;
    int flags;
};

struct TypeInfoDesc {
    TypeKind kind;
    std::string_view name;
    GUID guid;
    std::string_view helpString;
    std::uint16_t flags;
    std::uint16_t majorVersion, minorVersion;
    std::span<const MemberDesc> members = {}; // in slot order
    std::span<const ImplType> implTypes = {}; // of a class
};

struct TypeLibDesc {
    std::string_view name;
    std::string_view helpString;
    GUID libid;
    std::uint16_t majorVersion, minorVersion;
    std::uint32_t lcid;
    std::span<const TypeInfoDesc> types;
};

const TypeInfoDesc* FindType(const TypeLibDesc& lib, const GUID& guid);
// The member of that name (case-insensitive) and kind; nullptr when there is none.
const MemberDesc* FindMember(const TypeInfoDesc& type, std::string_view name, int kinds);
const MemberDesc* FindMember(const TypeInfoDesc& type, DISPID id, int kinds);
// The interface a class implements with these flags (the default interface, the default
// source of its events).
const TypeInfoDesc* ImplementedType(const TypeLibDesc& lib, const TypeInfoDesc& coclass, int flags);

} // namespace activex
