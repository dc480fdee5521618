#include "core/library/sheet_fold.h"

#include "core/model/utf8.h"

namespace vostrel {
namespace {

char32_t decode(std::string_view s, std::size_t at, std::size_t length) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  switch (length) {
    case 1:
      return b(0);
    case 2:
      return (char32_t{b(0)} & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      return (char32_t{b(0)} & 0x0F) << 12 | (char32_t{b(1)} & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      return (char32_t{b(0)} & 0x07) << 18 | (char32_t{b(1)} & 0x3F) << 12 | (char32_t{b(2)} & 0x3F) << 6 |
             (b(3) & 0x3F);
  }
}

// White space as a typed cell may hold it, the no-break space included.
bool blank(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x2007 || c == 0x202F || c == 0xFEFF ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x3000;
}

char32_t lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А-Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ-Џ, Ё among them
  return c;
}

}  // namespace

std::string foldForMatch(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8Step(text, i);
    if (!step.valid) {
      out.append(text.substr(i, step.length));
    } else {
      char32_t c = lower(decode(text, i, step.length));
      if (c == 0x0451) c = 0x0435;  // ё
      if (!blank(c)) appendUtf8(out, c);
    }
    i += step.length;
  }
  return out;
}

}  // namespace vostrel
