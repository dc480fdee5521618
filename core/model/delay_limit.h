#pragma once

#include <string_view>

namespace vostrel {

// A delay is one byte: at most DELAY_LIMIT seconds. A field asking for more
// is refused with this text rather than written as the limit.
inline constexpr int DELAY_LIMIT = 255;
inline constexpr std::string_view DELAY_TOO_LONG = "Задержка не больше 255 с";

// Whether a delay field's text form, read as hex2 reads it (its leading
// whole number), asks for more than 255 seconds.
bool delayTooLong(std::string_view textForm);

}  // namespace vostrel
