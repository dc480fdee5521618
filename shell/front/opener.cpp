#include "shell/front/opener.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vostrel {

bool isAllowedUrl(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
  if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) return false;
  const std::string_view rest = url.substr(colon + 1);
  if ((scheme == "http" || scheme == "https") && (rest.size() < 3 || rest.substr(0, 2) != "//")) return false;
  // Unsigned, because UTF-8 bytes of 0x80 and above would be negative as signed char and count as
  // below 0x20.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool isOpenableFile(std::string_view path, bool local, bool savedByUser) {
  if (!local || !savedByUser || path.size() < 5) return false;
  std::string ext(path.substr(path.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".pdf";
}

}  // namespace vostrel
