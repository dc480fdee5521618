#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// The texts in order with `separator` between each two ("a, b, c").
std::string join(const std::vector<std::string>& texts, std::string_view separator);

}  // namespace vostrel
