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
  // Opens a local file with the system's default program for its kind; the
  // command layer lets through only a PDF file the user has just saved
  // through the program's save dialog (isOpenableFile).
  virtual bool openFile(const std::string&) { return false; }
};

// A file the page may have opened: a local absolute path (`local`, the
// host's rule) ending in ".pdf" (any case) that the user chose in a
// download's save dialog of this run (`savedByUser`). Anything else could
// hand the system a program to run on the page's word.
bool isOpenableFile(std::string_view path, bool local, bool savedByUser);

// http:, https:, mailto: and tel: addresses (scheme case-insensitive), with
// something after the scheme and no control characters or white space that
// a handler could read as a second argument.
bool isAllowedUrl(std::string_view url);

}  // namespace vostrel
