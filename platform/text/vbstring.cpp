// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/vbstring.h"

#include <cmath>
#include <limits>

namespace text {
namespace {
// Cuts, searches, lower-cases and parses 8-bit strings and rounds doubles to 32-bit integers, with
// no shared state. Left and both forms of Mid go through clampMid, which takes a start below 1 as
// 1 and gives nothing for a negative length or a start past the end. It returns a view into its
// argument, which its callers copy into a string of their own.
std::string_view clampMid(std::string_view s, long start, long length) {
    if (start < 1) start = 1;
    if (length < 0) return {};
    auto from = static_cast<std::size_t>(start - 1);
    if (from >= s.size()) return {};
    return s.substr(from, static_cast<std::size_t>(length));
}
bool skippable(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
} // namespace

std::string LTrim(std::string_view s) {
    auto i = s.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}
std::string RTrim(std::string_view s) {
    auto i = s.find_last_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}
std::string Trim(std::string_view s) {
    return LTrim(RTrim(s));
}

std::string LCase(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}
std::string Left(std::string_view s, long n) {
    return std::string(clampMid(s, 1, n));
}
std::string Right(std::string_view s, long n) {
    if (n <= 0) return {};
    auto k = static_cast<std::size_t>(n);
    // Taken whole once k reaches the size, since the unsigned s.size() - k would wrap when k is
    // larger.
    return k >= s.size() ? std::string(s) : std::string(s.substr(s.size() - k));
}
std::string Mid(std::string_view s, long start) {
    // The largest long stands for the rest of the text, since substr stops at the end.
    return std::string(clampMid(s, start, std::numeric_limits<long>::max()));
}
std::string Mid(std::string_view s, long start, long length) {
    return std::string(clampMid(s, start, length));
}
long InStr(long start, std::string_view s, std::string_view needle) {
    if (start < 1) start = 1;
    auto from = static_cast<std::size_t>(start - 1);
    // A start just past the last character is still searched, so an empty needle is found there:
    // InStr(4, "abc", "") gives 4.
    if (from > s.size()) return 0;
    auto i = s.find(needle, from);
    return i == std::string_view::npos ? 0 : static_cast<long>(i) + 1;
}

double Val(std::string_view s) {
    // Collapse the skippable characters first: they may stand even between digits.
    std::string t;
    t.reserve(s.size());
    for (char c : s)
        if (!skippable(c)) t.push_back(c);
    std::size_t i = 0, n = t.size();
    if (n >= 2 && t[0] == '&' && (t[1] == 'h' || t[1] == 'H' || t[1] == 'o' || t[1] == 'O')) {
        const int base = (t[1] == 'h' || t[1] == 'H') ? 16 : 8;
        // A double does not wrap as a 32-bit integer would: "&HFFFFFFFF" gives 4294967295.
        double v = 0;
        for (i = 2; i < n; ++i) {
            int d;
            char c = t[i];
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            // '8' and '9' pass the digit test in octal too and end the number here: "&O18" gives
            // 1.
            if (d >= base) break;
            v = v * base + d;
        }
        return v;
    }
    bool neg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    std::string digits;
    bool anyDigit = false;
    while (i < n && t[i] >= '0' && t[i] <= '9')
        digits.push_back(t[i++]), anyDigit = true;
    if (i < n && t[i] == '.') {
        digits.push_back(t[i++]);
        while (i < n && t[i] >= '0' && t[i] <= '9')
            digits.push_back(t[i++]), anyDigit = true;
    }
    if (!anyDigit) return 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        // j runs ahead so that an exponent without digits is dropped whole: "12e+" gives 12. The
        // letter is rewritten as 'e', since strtod does not read 'd': "1d3" becomes "1e3", which
        // is 1000.
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (t[j] == '+' || t[j] == '-')) exp.push_back(t[j++]);
        bool expDigit = false;
        while (j < n && t[j] >= '0' && t[j] <= '9')
            exp.push_back(t[j++]), expDigit = true;
        if (expDigit) digits += exp;
    }
    double v = std::strtod(digits.c_str(), nullptr);
    return neg ? -v : v;
}

std::int32_t CLng(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    // The limits are tested before the cast, which is undefined for a double outside the 32-bit
    // range.
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

bool CLngFits(double v) {
    if (std::isnan(v)) return false;
    // Rounded first, as in CLng: 2147483647.4 fits, while 2147483647.5 goes to the even 2147483648
    // and does not.
    double r = std::nearbyint(v);
    return r <= 2147483647.0 && r >= -2147483648.0;
}

std::string LngStr(std::int64_t v) {
    return std::to_string(v);
}

} // namespace text
