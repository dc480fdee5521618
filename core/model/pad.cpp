#include "core/model/pad.h"

namespace vostrel {

std::string pad(std::string_view text, std::size_t n) {
  std::string kept;
  kept.reserve(text.size());
  // Byte by byte is exact for UTF-8: every byte of a multi-byte character is
  // 0x80 or above, so none of them is kept.
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '*' || c == '#') kept.push_back(c);
  if (kept.size() < n) return std::string(n - kept.size(), '0') + kept;
  return kept.substr(kept.size() - n);
}

}  // namespace vostrel
