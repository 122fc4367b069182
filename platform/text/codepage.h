// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Code page 1252 is the 8-bit character set of stored texts; everything shown or printed
// on this platform is Unicode.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {
// Unmapped bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
char32_t cp1252ToUnicode(unsigned char byte);
// '?' for characters the code page cannot hold.
char unicodeToCp1252(char32_t cp);
std::string cp1252ToUtf8(std::string_view bytes);
// Malformed UTF-8 sequences (overlong forms, surrogates and values past U+10FFFF among them)
// become '?'.
std::string utf8ToCp1252(std::string_view utf8);

// Where a UTF-8 text first holds what code page 1252 cannot store: a character outside it,
// or a malformed sequence as utf8ToCp1252 takes it (codePoint is then its first byte).
struct Unstorable {
    std::size_t offset; // of the character's first byte
    char32_t codePoint;
    bool malformed;
};
std::optional<Unstorable> FirstUnstorable(std::string_view utf8);
} // namespace text
