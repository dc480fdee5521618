// Names in the panel's configuration file are written in windows-1251, the
// Cyrillic code page of the panel's Windows tools.
#pragma once

#include <string>
#include <string_view>

namespace vostrel {

// The bytes read as windows-1251, written as UTF-8, exactly as the web view
// decodes that encoding: bytes 0x00-0x7F are ASCII, 0x80-0xFF follow the
// code page, and 0x98, to which the code page gives no letter, becomes
// U+0098 (the web's own table does so; it never gives a replacement
// character for windows-1251).
std::string decodeWindows1251(std::string_view bytes);

}  // namespace vostrel
