// UTF-8 <-> UTF-16 for the Windows back end: the front speaks UTF-8, Win32
// and WebView2 speak UTF-16. Malformed input on either side comes out with
// U+FFFD in place of the bad sequence rather than failing, as the JSON layer
// behind it replaces too.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <objbase.h>

#include <climits>
#include <string>
#include <string_view>

namespace vostrel {

inline std::wstring toWide(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
  return out;
}

inline std::string toUtf8(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

// A string the system allocated with CoTaskMemAlloc, taken over and freed.
inline std::string takeCoTaskString(LPWSTR text) {
  std::string out = text ? toUtf8(text) : std::string();
  CoTaskMemFree(text);
  return out;
}

}  // namespace vostrel
