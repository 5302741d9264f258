// Conversions between the system's narrow code page (Windows-1252), UTF-16
// and UTF-8.
//
// Every byte 0..255 maps to one UTF-16 unit and back, including the five
// bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which
// map to the C1 controls of the same value. A character the code page cannot
// hold becomes '?'. Ill-formed UTF-8 or UTF-16 input becomes U+FFFD (and so
// '?' in narrow form). Pure functions, safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string cp1252_to_utf16(std::string_view narrow);
std::string utf16_to_cp1252(std::u16string_view wide);

std::string utf16_to_utf8(std::u16string_view wide);
std::u16string utf8_to_utf16(std::string_view utf8);

std::string cp1252_to_utf8(std::string_view narrow);
std::string utf8_to_cp1252(std::string_view utf8);

// The Windows-1252 byte of one code point, or -1 when it has none.
int cp1252_byte_of(char32_t cp);

}  // namespace platform
