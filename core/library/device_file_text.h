// The device list file's bytes made into the JSON text the web view's own
// reading would see: decoded as UTF-8 the way the web view decodes a file
// (one byte-order mark dropped, every invalid sequence one U+FFFD), and with
// the two things JavaScript's JSON reader takes but the core's does not
// written the way JavaScript reads them: a number beyond a double's range
// becomes the text "Infinity" (its text form, which is what the import uses),
// and an escaped lone surrogate becomes U+FFFD (what it turns into on its way
// into the core).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vostrel {

// Nothing when the text cannot be JSON for JavaScript although the core's
// reader would take it: a second byte-order mark at the start, or a NUL
// character anywhere (JavaScript allows one in no place of a JSON text).
std::optional<std::string> deviceFileText(std::string_view bytes);

// UTF-8 decoding as the web view's decoder does it, without the byte-order
// mark: maximal subparts of invalid sequences each replaced by U+FFFD.
std::string decodeUtf8(std::string_view bytes);

}  // namespace vostrel
