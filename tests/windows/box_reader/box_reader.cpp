// Reads the message box another program shows, as a user would: finds the
// visible dialog window titled TITLE (waiting up to ten seconds), writes its
// message (the static text) to standard output in UTF-8, then presses the
// box's OK button. Status 0 when a box was found and answered, 1 otherwise.
//   box_reader.exe TITLE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK visit(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t name[64] = L"", title[256] = L"";
  GetClassNameW(window, name, 64);
  GetWindowTextW(window, title, 256);
  if (IsWindowVisible(window) && std::wstring(name) == L"#32770" && search->title == title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The box's message: the text of its static control that is not its icon.
BOOL CALLBACK message(HWND child, LPARAM data) {
  wchar_t name[64] = L"";
  GetClassNameW(child, name, 64);
  if (std::wstring(name) != L"Static") return TRUE;
  wchar_t text[4096] = L"";
  SendMessageW(child, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  if (text[0]) {
    *reinterpret_cast<std::wstring*>(data) = text;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  Search search{argv[1]};
  for (int i = 0; i < 100 && !search.found; ++i) {
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(100);
  }
  if (!search.found) return 1;
  std::wstring text;
  EnumChildWindows(search.found, message, reinterpret_cast<LPARAM>(&text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
  HWND ok = GetDlgItem(search.found, IDOK);
  if (!ok) return 1;
  SendMessageW(ok, BM_CLICK, 0, 0);
  return 0;
}
