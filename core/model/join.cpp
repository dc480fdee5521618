/*
 * Sums the final length first, so that the result is built in one allocation.
 */
#include "core/model/join.h"

namespace vostrel {

std::string join(const std::vector<std::string>& texts, std::string_view separator) {
  // An empty list is taken apart because size() - 1 would wrap around to a huge unsigned number.
  std::size_t size = texts.empty() ? 0 : separator.size() * (texts.size() - 1);
  for (const std::string& t : texts) size += t.size();
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += separator;
    out += texts[i];
  }
  return out;
}

}  // namespace vostrel
