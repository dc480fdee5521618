#include "core/exchange/control_choice.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/model/leading_integer.h"

namespace vostrel {

std::optional<std::size_t> pickControl(std::string_view answer, std::size_t count) {
  // Read with a limit past every place, so a long run of digits is still
  // too large rather than wrapping round into range.
  constexpr std::size_t MOST = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max() - 1);
  const auto limit = static_cast<std::int64_t>(std::min(count, MOST)) + 1;
  const std::optional<std::int64_t> n = leadingInteger(answer, limit);
  if (!n || *n < 1 || *n > static_cast<std::int64_t>(std::min(count, MOST))) return std::nullopt;
  return static_cast<std::size_t>(*n - 1);
}

}  // namespace vostrel
