#pragma once
// Code page 1252 is the 8-bit character set of stored texts; everything shown or printed
// on this platform is Unicode.
#include <string>
#include <string_view>

namespace text {
// Unmapped bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
char32_t cp1252ToUnicode(unsigned char byte);
// '?' for characters the code page cannot hold.
char unicodeToCp1252(char32_t cp);
std::string cp1252ToUtf8(std::string_view bytes);
// Malformed UTF-8 sequences become '?'.
std::string utf8ToCp1252(std::string_view utf8);
} // namespace text
