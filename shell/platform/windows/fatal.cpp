#include "shell/platform/windows/fatal.h"

#include <cstdio>

#include "shell/front/app_config.h"
#include "shell/platform/windows/utf.h"

namespace vostrel {

std::string errorCode(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return code;
}

std::string missingRuntimeText(HRESULT result) {
  return "Для работы Vostrel нужна среда Microsoft Edge WebView2 Runtime.\n\n"
         "Установите её (на Windows 10 и 11 она обычно уже есть) и запустите программу снова.\n\n"
         "Код ошибки: " +
         errorCode(result);
}

std::string failureText(std::string_view what, HRESULT result) {
  return "Не удалось запустить Vostrel: " + std::string(what) + ".\n\nКод ошибки: " + errorCode(result);
}

namespace {

BOOL CALLBACK hideWindow(HWND window, LPARAM) {
  ShowWindow(window, SW_HIDE);
  return TRUE;
}

}  // namespace

void report(const std::string& text) {
  // A program of the graphical subsystem has an error stream only when its
  // starter gave it one (a redirection, a pipe); then it gets the text in
  // UTF-8, as a line.
  const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
  if (stream && stream != INVALID_HANDLE_VALUE) {
    const std::string line = text + "\n";
    DWORD written = 0;
    WriteFile(stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  const std::wstring title = toWide(app::kProductName);
  MessageBoxW(nullptr, toWide(text).c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

void fatal(const std::string& text) {
  // The program's own windows go first, so that only the message stays.
  EnumThreadWindows(GetCurrentThreadId(), hideWindow, 0);
  report(text);
  ExitProcess(1);
}

void check(HRESULT result, std::string_view what) {
  if (FAILED(result)) fatal(failureText(what, result));
}

}  // namespace vostrel
