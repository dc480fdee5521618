// The user's answer to "which control?", when a database has several.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vostrel {

// The answer read as a whole number from its start (blanks skipped, a sign
// allowed, stops at the first non-digit): the control's place counted from
// 0, or nothing when the answer is no number between 1 and `count` (the user
// is then told WRONG_NUMBER).
std::optional<std::size_t> pickControl(std::string_view answer, std::size_t count);
inline constexpr std::string_view WRONG_NUMBER = "Неверный номер.";

}  // namespace vostrel
