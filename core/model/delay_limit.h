#pragma once

#include <string_view>

namespace vostrel {

// A delay is one byte: a field asking for more is refused with this text
// rather than written as 255.
inline constexpr std::string_view DELAY_TOO_LONG = "Задержка не больше 255 с";

// Whether a delay field's text form, read as hex2 reads it (its leading
// whole number), asks for more than 255 seconds.
bool delayTooLong(std::string_view textForm);

}  // namespace vostrel
