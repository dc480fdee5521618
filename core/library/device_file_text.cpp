#include "core/library/device_file_text.h"

#include <cmath>
#include <cstdlib>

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
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lower = 0x80, upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lower = 0xA0;
      if (b == 0xED) upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lower = 0x90;
      if (b == 0xF4) upper = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool whole = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n) {
        whole = false;
        break;
      }
      const auto c = static_cast<unsigned char>(bytes[j]);
      if (c < lower || c > upper) {
        whole = false;
        break;
      }
      lower = 0x80;
      upper = 0xBF;
    }
    if (whole) {
      out.append(bytes.substr(i, j - i));
    } else {
      out += kReplacement;  // the byte that broke the sequence is read anew
    }
    i = j;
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
