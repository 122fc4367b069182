// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/page_find.h"
#include "platform/text/translate.h"

namespace orb::page {
namespace {

// Code page 1252 to lower case: ASCII, the accented capitals from 0xC0 (not the multiplication
// sign) and the five capitals among 0x8A to 0x9F.
unsigned char lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // 0xC9 becomes 0xE9. The range stops at 0xDE because 0xDF is a small letter already.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(c + 16);
    // The small form of this capital lies at 0xFF, so no fixed distance fits it.
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

std::vector<TextRange> FindInText(std::string_view text, std::string_view needle, bool matchCase) {
    std::vector<TextRange> out;
    // An empty needle has to be turned away here: it would match at once with k = 0, and i would
    // never move on.
    if (needle.empty() || needle.size() > text.size()) return out;
    auto same = [matchCase](char a, char b) {
        return matchCase
                   ? a == b
                   : lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b));
    };
    for (std::size_t i = 0; i + needle.size() <= text.size();) {
        std::size_t k = 0;
        while (k < needle.size() && same(text[i + k], needle[k]))
            ++k;
        if (k == needle.size()) {
            out.emplace_back(i, i + k);
            // Going on behind the match keeps the ranges apart: "aa" in "aaaa" gives 0..2 and
            // 2..4, without 1..3.
            i += k;
        } else {
            ++i;
        }
    }
    return out;
}

// current counts from 0, so 2 and 12 give "3 of 12"; with a count of 0 it is not looked at.
std::string MatchCount(std::size_t current, std::size_t count) {
    if (count == 0) return text::Tr("orb::page", "No matches");
    return text::Arg(text::Tr("orb::page", "%1 of %2"),
                     {std::to_string(current + 1), std::to_string(count)});
}

} // namespace orb::page
