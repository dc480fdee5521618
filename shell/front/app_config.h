// Fixed configuration of the executable: product, window and page origin.
#pragma once

#include <array>
#include <string_view>

namespace vostrel::app {

inline constexpr std::string_view kProductName = "Vostrel";
// The program's version, written here and nowhere else: the build reads it
// from this line into the executable's version block and manifest; the npm
// and vcpkg package files carry none.
inline constexpr std::string_view kVersion = "1.1.0";
inline constexpr std::string_view kIdentifier = "com.kelvar.vostrel";
inline constexpr std::string_view kCompany = "kelvar";

// The one window.
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowTitle = "Vostrel";
inline constexpr int kWindowWidth = 1000;
inline constexpr int kWindowHeight = 800;
inline constexpr std::string_view kStartPage = "index.html";

// The page is always served from this one origin, so that what it keeps in
// its key-value store is found again after a restart.
inline constexpr std::string_view kScheme = "app";
inline constexpr std::string_view kHost = "localhost";
// On Windows it is an https origin instead: WebView2 hands requests for
// http(s) addresses to the program without further setup, a ".localhost"
// host never reaches the network, and an https page is a secure context.
inline constexpr std::string_view kWindowsOrigin = "https://app.localhost";

// Name by which the page reaches the native side, and the word the native
// side calls itself in the reply of `greet`.
inline constexpr std::string_view kBridgeName = "vostrel";
inline constexpr std::string_view kOriginWord = "native";

// The three numbers of a version "major.minor.patch", for what takes them
// apart (WebKit's application info); a version of any other form stops the
// build.
constexpr std::array<int, 3> versionNumbers(std::string_view version) {
  std::array<int, 3> numbers{};
  std::size_t part = 0;
  bool digits = false;
  for (const char c : version) {
    if (c >= '0' && c <= '9') {
      numbers[part] = numbers[part] * 10 + (c - '0');
      digits = true;
    } else if (c == '.' && digits && part < 2) {
      ++part;
      digits = false;
    } else {
      throw "a version is three numbers joined by dots";
    }
  }
  if (part != 2 || !digits) throw "a version is three numbers joined by dots";
  return numbers;
}

inline constexpr std::array<int, 3> kVersionNumbers = versionNumbers(kVersion);

}  // namespace vostrel::app
