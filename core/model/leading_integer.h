#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vostrel {

// The whole number at the start of a text, read as JavaScript's parseInt
// reads it: the white space that trim removes is skipped, one sign is taken,
// then the digits up to the first character that is not one ("7.9" is 7,
// "16px" is 16). Nothing when no digit follows. The magnitude saturates at
// `limit` while reading, so a run of digits of any length cannot overflow;
// callers choose a limit past every value they tell apart.
std::optional<std::int64_t> leadingInteger(std::string_view text, std::int64_t limit);

}  // namespace vostrel
