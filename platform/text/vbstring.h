// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 8-bit strings, one character per byte, with the string helpers the programs use.
// Positions are 1-based, as the programs count them; out-of-range arguments clamp instead of
// failing.
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// ASCII-only lower-casing: bytes >= 0x80 are left alone, so UTF-8 and code page 1252 text
// never has a character broken.
std::string LCase(std::string_view s);
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);
// Mid(s, start) / Mid(s, start, length), start counted from 1.
std::string Mid(std::string_view s, long start);
std::string Mid(std::string_view s, long start, long length);
// 1-based position of needle in s at or after start, 0 when absent. An empty needle is found at
// start.
long InStr(long start, std::string_view s, std::string_view needle);
inline long InStr(std::string_view s, std::string_view needle) {
    return InStr(1, s, needle);
}

// The leading-number rule: blanks, tabs and line feeds are skipped anywhere; then a sign,
// digits, decimal point, exponent, or &H / &O prefixed digits; stops at the first misfit.
double Val(std::string_view s);
// Rounds to the nearest 32-bit integer, ties to even; saturates outside the range.
std::int32_t CLng(double v);
// Whether CLng(v) fits without saturating: callers treat a value outside 32 bits as an error.
bool CLngFits(double v);
// Decimal without padding, '-' for negatives, no leading blank.
std::string LngStr(std::int64_t v);

} // namespace text
