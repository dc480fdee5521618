#include "core/library/sheet_fold.h"

#include "core/library/find_devices.h"
#include "core/model/utf8.h"

namespace vostrel {
namespace {

// White space as a typed cell may hold it, the no-break space included.
bool blank(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x2007 || c == 0x202F || c == 0xFEFF ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x3000;
}

}  // namespace

std::string foldForMatch(std::string_view typed) {
  const std::string text = lowerCase(typed);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8Step(text, i);
    if (!step.valid) {
      out.append(std::string_view(text).substr(i, step.length));
    } else {
      char32_t c = decodeUtf8(text, i, step.length);
      if (c == 0x0451) c = 0x0435;  // ё
      if (!blank(c)) appendUtf8(out, c);
    }
    i += step.length;
  }
  return out;
}

}  // namespace vostrel
