// The opener: hands web, mail and telephone addresses to the system's default
// handler and reveals items in their folder. The platform back end does the
// opening; the rules of what may be opened live here, on the native side,
// whatever the page asks.
#pragma once

#include <string>
#include <string_view>

namespace vostrel {

class Opener {
 public:
  virtual ~Opener() = default;
  // Both return false when the system could not do it.
  virtual bool openUrl(const std::string& url) = 0;
  virtual bool revealItem(const std::string& path) = 0;
};

// http:, https:, mailto: and tel: addresses (scheme case-insensitive), with
// something after the scheme and no control characters or white space that
// a handler could read as a second argument.
bool isAllowedUrl(std::string_view url);

}  // namespace vostrel
