#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vostrel {

// The suffix of every trigger term, and also of an action that activates
// at once (action code "01", delay byte "00").
inline constexpr std::string_view TRIGGER_SUFFIX = "0100";

// The delay byte: a number of seconds clamped to 0..255 and written as two
// upper-case hexadecimal digits ("06", "1E", "FF").
//
// `textForm` is the value's text form (the page's binding makes it with
// JavaScript's String(v), so the number 7.9 arrives as "7.9"). It is read as
// a whole decimal number: leading white space skipped (the white space that
// trim.h removes), an optional "+" or "-", then the digits 0-9 up to the first
// character that is not one; the rest is ignored. No leading digit reads as 0.
// Numbers of any length are read without overflow: whatever passes 255
// gives "FF", whatever is below 0 gives "00".
std::string hex2(std::string_view textForm);
std::string hex2(std::int64_t seconds);

// The delay of an action suffix in seconds: its last two characters read as
// a hexadecimal number from their leading hexadecimal digits, either case
// ("1E" is 30, "5*" is 5, "*5" is 0).
int delaySeconds(std::string_view sfx);

// The zone piece of a term: exactly "*" gives the every-zone wildcard "**",
// anything else is padded to 2 (pad.h).
std::string zPart(std::string_view zone);

// The address piece of a term: exactly "*" gives the every-address wildcard
// "***", anything else is padded to 3.
std::string aPart(std::string_view addr);

// A term from the pieces' text forms: `ppkp` padded to 2, `shs` to 1, the zone
// and address pieces above, `type` padded to 2, and `sfx` as it is given.
std::string mkTerm(std::string_view ppkp, std::string_view shs, std::string_view zone,
                   std::string_view addr, std::string_view type, std::string_view sfx);

}  // namespace vostrel
