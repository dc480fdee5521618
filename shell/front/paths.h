// The rule for paths the page hands to the native side (revealing an item in
// its folder): a local, absolute path, never a network share, a device name
// or an empty text.
#pragma once

#include <string_view>

namespace vostrel {

enum class PathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr PathStyle kHostPathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kHostPathStyle = PathStyle::Posix;
#endif

// Posix: begins with one "/" (a leading "//" may name a network root).
// Windows: a drive letter, a colon and a separator ("C:\", "C:/"); UNC
// ("\\server\share"), device ("\\.\", "\\?\") and drive-relative ("C:x")
// paths are refused, as are the characters Windows does not allow in names.
// Both: no control characters.
bool isLocalAbsolutePath(std::string_view path, PathStyle style);

}  // namespace vostrel
