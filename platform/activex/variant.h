// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values that cross between a control and its host: property values, event arguments and
// what a property bag stores. Conversions follow the control language's: a number reads from
// its text, "True"/"False" read as Booleans, anything else is a type mismatch (error 13).
#include <cstdint>
#include <string>
#include <variant>

#include "platform/activex/picture.h"

namespace activex {

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;
using OLE_COLOR = std::uint32_t;

enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_USERDEFINED = 29, // OLE_COLOR, the picture interface: named types of the library
    VT_BYREF = 0x4000,
};

class Variant {
  public:
    Variant() = default;
    Variant(std::int16_t v) : v_(v) {}
    Variant(std::int32_t v) : v_(v) {}
    Variant(std::uint32_t v) : v_(static_cast<std::int32_t>(v)) {}
    Variant(float v) : v_(v) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(Picture v) : v_(std::move(v)) {}
    static Variant Boolean(bool b) {
        Variant v;
        v.v_ = Bool{b ? VARIANT_TRUE : VARIANT_FALSE};
        return v;
    }

    VarType vt() const;
    bool IsEmpty() const { return v_.index() == 0; }

    std::int16_t toInteger() const;
    std::int32_t toLong() const;
    float toSingle() const;
    VARIANT_BOOL toBoolean() const; // any non-zero number is True
    std::string toString() const;
    Picture toPicture() const; // Empty is Nothing

    friend bool operator==(const Variant& a, const Variant& b);

  private:
    struct Bool {
        VARIANT_BOOL v;
        friend bool operator==(Bool, Bool) = default;
    };
    std::variant<std::monostate, std::int16_t, std::int32_t, float, Bool, std::string, Picture> v_;
};

} // namespace activex
