#include "shell/front/navigation.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "shell/front/app_config.h"

namespace vostrel {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

bool isOwnPage(std::string_view uri, std::string_view origin) {
  if (uri.size() < origin.size() || !equalsIgnoringCase(uri.substr(0, origin.size()), origin)) return false;
  std::string_view path = uri.substr(origin.size());
  // Without either mark, find_first_of gives npos and substr keeps the whole path; the path itself
  // is compared case-sensitively.
  path = path.substr(0, path.find_first_of("?#"));
  const std::string start = "/" + std::string(app::kStartPage);
  return path.empty() || path == "/" || path == start;
}

bool isOwnBlob(std::string_view uri, std::string_view origin) {
  constexpr std::string_view kBlob = "blob:";
  // The strict size test leaves a character past the origin, so rest[origin.size()] below is in
  // range.
  if (uri.size() <= kBlob.size() + origin.size() || !equalsIgnoringCase(uri.substr(0, kBlob.size()), kBlob))
    return false;
  const std::string_view rest = uri.substr(kBlob.size());
  return equalsIgnoringCase(rest.substr(0, origin.size()), origin) && rest[origin.size()] == '/';
}

}  // namespace vostrel
