// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/variant.h"

#include <cmath>
#include <cstdlib>

#include "platform/activex/errors.h"

namespace activex {
namespace {

// Converts a variant's stored value on request. The kind held decides the path: text goes through
// number(), floats and text are rounded in toLong(), and toInteger() narrows what toLong()
// returns. Text that is no number raises a type mismatch, and a value outside the target integer's
// range raises error 6. Nothing here changes the stored value.
bool equalsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && !b[i];
}

// The whole text must be used up, trailing blanks aside: "12 " gives 12, while "12x" and text
// without digits raise the mismatch. "True" gives -1, the value of VARIANT_TRUE.
double number(const std::string& s) {
    if (equalsNoCase(s, "true")) return -1;
    if (equalsNoCase(s, "false")) return 0;
    const char* begin = s.c_str();
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == begin || !end || *end) Raise(errTypeMismatch);
    return d;
}

} // namespace

VarType Variant::vt() const {
    // The cases follow the order of the alternatives in v_; reordering them there breaks every
    // switch on index() here.
    switch (v_.index()) {
    case 1:
        return VT_I2;
    case 2:
        return VT_I4;
    case 3:
        return VT_R4;
    case 4:
        return VT_BOOL;
    case 5:
        return VT_BSTR;
    case 6:
        return VT_DISPATCH;
    default:
        return VT_EMPTY;
    }
}

std::int32_t Variant::toLong() const {
    double d = 0;
    switch (v_.index()) {
    case 0:
        return 0;
    case 1:
        return std::get<1>(v_);
    case 2:
        return std::get<2>(v_);
    case 3:
        d = std::get<3>(v_);
        break;
    case 4:
        return std::get<4>(v_).v;
    case 5:
        d = number(std::get<5>(v_));
        break;
    default:
        Raise(errTypeMismatch);
    }
    d = std::nearbyint(d); // halves to even, as the default rounding mode does
    // Written as a negated range test so that NaN, which fails both comparisons, also raises.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) Raise(6); // overflow
    return static_cast<std::int32_t>(d);
}

std::int16_t Variant::toInteger() const {
    const std::int32_t l = toLong();
    if (l < -32768 || l > 32767) Raise(6);
    return static_cast<std::int16_t>(l);
}

float Variant::toSingle() const {
    switch (v_.index()) {
    case 3:
        return std::get<3>(v_);
    case 5:
        return static_cast<float>(number(std::get<5>(v_)));
    default:
        return static_cast<float>(toLong());
    }
}

VARIANT_BOOL Variant::toBoolean() const {
    // Floats are tested before any rounding: 0.4 is True here, though toLong() would make it 0.
    if (v_.index() == 3) return std::get<3>(v_) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    if (v_.index() == 5) return number(std::get<5>(v_)) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return toLong() != 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

std::string Variant::toString() const {
    switch (v_.index()) {
    case 0:
        return {};
    case 1:
        return std::to_string(std::get<1>(v_));
    case 2:
        return std::to_string(std::get<2>(v_));
    case 3: {
        std::string s = std::to_string(std::get<3>(v_));
        // Trims the six decimals: "0.500000" becomes "0.5" and "100.000000" becomes "100". Once
        // the point is gone the loop ends, so zeros of the whole part stay.
        while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.'))
            s.pop_back();
        return s;
    }
    case 4:
        return std::get<4>(v_).v ? "True" : "False";
    case 5:
        return std::get<5>(v_);
    default:
        Raise(errTypeMismatch);
    }
}

Picture Variant::toPicture() const {
    if (v_.index() == 0) return nullptr;
    if (v_.index() != 6) Raise(errTypeMismatch);
    return std::get<6>(v_);
}

bool operator==(const Variant& a, const Variant& b) {
    // The kinds must match too: a 16-bit 5 and a 32-bit 5 are unequal.
    return a.v_ == b.v_;
}

} // namespace activex
