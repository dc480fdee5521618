/*
 * Turns single-byte Cyrillic text into UTF-8 in two steps for each byte: codePoint finds its code
 * point, and writeUtf8 appends that as one to three bytes. No byte is refused, so decoding has no
 * failure result.
 */
#include "core/exchange/windows_1251.h"

#include <array>
#include <cstdint>

namespace vostrel {
namespace {

// The code points of bytes 0x80-0xBF; 0xC0-0xFF are А-я, U+0410-U+044F.
constexpr std::array<std::uint16_t, 64> kHigh{{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
}};

// The capital and small letters follow each other in Unicode as they do in the code page, so an
// offset serves instead of a table: 0xC0 gives U+0410 and 0xFF gives U+044F.
std::uint16_t codePoint(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xC0) return kHigh[b - 0x80];
  return static_cast<std::uint16_t>(0x0410 + (b - 0xC0));
}

// Every code point of the table lies below U+10000: one to three bytes.
char* writeUtf8(char* out, std::uint16_t cp) {
  // For example, U+0410 takes the two bytes D0 90, and U+20AC the three bytes E2 82 AC.
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

std::string decodeWindows1251(std::string_view bytes) {
  // Three bytes for each input byte is the most writeUtf8 can produce, so it needs no bounds
  // check; the resize below cuts off the unused tail.
  std::string out(bytes.size() * 3, '\0');
  char* end = out.data();
  for (char c : bytes) end = writeUtf8(end, codePoint(static_cast<unsigned char>(c)));
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

}  // namespace vostrel
