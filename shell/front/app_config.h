// Fixed configuration of the executable: product, window and page origin.
#pragma once

#include <string_view>

namespace vostrel::app {

inline constexpr std::string_view kProductName = "Vostrel";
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

// Name by which the page reaches the native side, and the word the native
// side calls itself in the reply of `greet`.
inline constexpr std::string_view kBridgeName = "vostrel";
inline constexpr std::string_view kOriginWord = "native";

}  // namespace vostrel::app
