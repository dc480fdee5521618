// Configuration files for the tests, laid out byte by byte as the panel
// writes them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vostrel::test {

class PanelFile {
 public:
  PanelFile& bytes(std::initializer_list<int> list) {
    for (int b : list) s_ += static_cast<char>(b);
    return *this;
  }
  PanelFile& text(std::string_view t) {
    s_ += t;
    return *this;
  }
  PanelFile& repeat(int byte, std::size_t n) {
    s_.append(n, static_cast<char>(byte));
    return *this;
  }
  PanelFile& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  // The number before the marker, the marker, the ten-character code.
  PanelFile& entry(std::uint32_t leadNumber, std::string_view code) {
    return u32(leadNumber).bytes({0x0A}).text(code);
  }
  // A length byte and that many bytes of windows-1251 text.
  PanelFile& name(std::string_view cp1251) {
    return bytes({static_cast<int>(cp1251.size())}).text(cp1251);
  }

  const std::string& str() const { return s_; }
  operator std::string_view() const { return s_; }

 private:
  std::string s_;
};

// A small panel's file: a smoke detector in zone 3 on loop 2 named
// "Датчик", a sounder beside it without a name, the detector's entry once
// more under the name "ABC", and the formula linking the two. Two of its
// bytes are given so that the tests can vary them: the number before the
// first entry and the first name's length byte.
inline std::string smallPanel(int leadNumber = 0x05, int nameLength = 0x06) {
  return PanelFile()
      .bytes({leadNumber, 0x00, 0x00, 0x00})                                 // 00
      .bytes({0x0A})                                                         // 04
      .bytes({0x30, 0x31, 0x32, 0x30, 0x33, 0x30, 0x30, 0x31, 0x30, 0x31})  // 05
      .bytes({nameLength})                                                   // 0F
      .bytes({0xC4, 0xE0, 0xF2, 0xF7, 0xE8, 0xEA})                          // 10 "Датчик"
      .bytes({0x06, 0x00, 0x00, 0x00})                                       // 16
      .bytes({0x0A})                                                         // 1A
      .bytes({0x30, 0x31, 0x32, 0x30, 0x33, 0x30, 0x30, 0x32, 0x30, 0x35})  // 1B
      .bytes({0x00})                                                         // 25
      .bytes({0x07, 0x00, 0x00, 0x00})                                       // 26
      .bytes({0x0A})                                                         // 2A
      .bytes({0x30, 0x31, 0x32, 0x30, 0x33, 0x30, 0x30, 0x31, 0x30, 0x31})  // 2B
      .bytes({0x03, 0x41, 0x42, 0x43})                                       // 35 "ABC"
      .bytes({0x1D})                                                         // 39
      .text("01203001010100=01203002050100")                                 // 3A
      .bytes({0x00})                                                         // 57
      .str();
}

inline constexpr const char* SMALL_PANEL_FORMULA = "01203001010100=01203002050100";

}  // namespace vostrel::test
