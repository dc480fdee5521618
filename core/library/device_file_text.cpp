#include "core/library/device_file_text.h"

#include <cmath>
#include <cstdlib>

#include "core/model/utf8.h"

namespace vostrel {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape at `pos` (pointing at the backslash),
// or -1 when none stands there.
long escapeAt(std::string_view s, std::size_t pos) {
  if (pos + 6 > s.size() || s[pos] != '\\' || s[pos + 1] != 'u') return -1;
  long v = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    const int h = hexValue(s[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// The length of a JSON number at `pos`, or 0 when what stands there is not
// one (the reader then refuses it on its own).
std::size_t numberLength(std::string_view s, std::size_t pos) {
  std::size_t i = pos;
  if (i < s.size() && s[i] == '-') ++i;
  if (i >= s.size() || !isDigit(s[i])) return 0;
  if (s[i] == '0')
    ++i;
  else
    while (i < s.size() && isDigit(s[i])) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (i >= s.size() || !isDigit(s[i])) return 0;
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || !isDigit(s[i])) return 0;
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  return i - pos;
}

}  // namespace

std::string decodeUtf8(std::string_view bytes) {
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = utf8Step(bytes, i);
    if (step.valid)
      out.append(bytes.substr(i, step.length));
    else
      out += kReplacement;  // the byte that broke the sequence is read anew
    i += step.length;
  }
  return out;
}

std::optional<std::string> deviceFileText(std::string_view bytes) {
  const std::string text = decodeUtf8(bytes);
  // JavaScript takes no byte-order mark as white space; the core's reader
  // would pass over one at the start.
  if (std::string_view(text).starts_with(kBom)) return std::nullopt;
  // Nor any NUL: the core's reader would take one as the end of the text
  // and read what stands before it.
  if (text.find('\0') != std::string::npos) return std::nullopt;

  std::string out;
  out.reserve(text.size());
  const std::string_view s(text);
  bool inString = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (inString) {
      if (c == '"') {
        inString = false;
      } else if (c == '\\') {
        const long unit = escapeAt(s, i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          const long next = escapeAt(s, i + 6);
          if (next >= 0xDC00 && next <= 0xDFFF) {
            out.append(s.substr(i, 12));
            i += 12;
          } else {
            out += "\\uFFFD";
            i += 6;
          }
          continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
          out += "\\uFFFD";
          i += 6;
          continue;
        }
        // Any other escape: the backslash and the character after it.
        out += c;
        if (i + 1 < s.size()) out += s[i + 1];
        i += 2;
        continue;
      }
      out += c;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '-' || isDigit(c)) {
      const std::size_t len = numberLength(s, i);
      if (len > 0) {
        const std::string number(s.substr(i, len));
        if (std::isinf(std::strtod(number.c_str(), nullptr)))
          out += c == '-' ? "\"-Infinity\"" : "\"Infinity\"";
        else
          out += number;
        i += len;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace vostrel
