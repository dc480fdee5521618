// Windows back end: a Win32 window with a Microsoft Edge WebView2 web view.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wrl.h>

#include <WebView2.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/front/app_config.h"
#include "shell/front/bridge_script.h"
#include "shell/front/commands.h"
#include "shell/front/page_files.h"
#include "shell/platform/windows/utf.h"

namespace vostrel {
namespace {

using Microsoft::WRL::Callback;
using Microsoft::WRL::ComPtr;

// The page is served from one fixed https origin. WebView2 hands requests
// for http(s) addresses to WebResourceRequested without further setup, a
// ".localhost" host never reaches the network, and an https page is a secure
// context; the fixed origin is what keeps the page's key-value store across
// restarts.
constexpr std::wstring_view kOrigin = L"https://app.localhost";
constexpr std::wstring_view kOriginFilter = L"https://app.localhost/*";

// Id of the icon group in the resource script; Explorer shows the group with
// the lowest id, so the window and the file show the same icon.
constexpr int kIconId = 1;

// Page-to-native messages are answered from the window's queue, after the
// WebView2 event that carried them has returned (see onWebMessage).
constexpr UINT kBridgeMessage = WM_APP + 1;

struct Shell {
  HWND window = nullptr;
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
};

Shell shell;

std::string describe(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  LPWSTR text = nullptr;
  const DWORD size =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string message = size ? toUtf8(std::wstring_view(text, size)) : std::string();
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message.empty() ? std::string(code) : message + " (" + code + ")";
}

// Reports on the error stream when someone started us with one (a script, a
// test harness), otherwise in a message box, since a program of the
// graphical subsystem has no console to print to. Then ends the process:
// nothing is retried and no window stays open.
[[noreturn]] void fatal(const std::string& why) {
  const std::string text = "error while running the application: " + why;
  if (shell.window) ShowWindow(shell.window, SW_HIDE);
  const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
  const std::string line = text + "\n";
  DWORD written = 0;
  const bool printed = stream && stream != INVALID_HANDLE_VALUE &&
                       WriteFile(stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  if (!printed) {
    const std::wstring title = toWide(app::kProductName);
    MessageBoxW(nullptr, toWide(text).c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
  ExitProcess(1);
}

void check(HRESULT result, const char* what) {
  if (FAILED(result)) fatal(std::string(what) + ": " + describe(result));
}

class ShellOpener final : public Opener {
 public:
  bool openUrl(const std::string& url) override {
    // The command layer has checked the address already; checked again here
    // because nothing else may reach ShellExecute.
    if (!isAllowedUrl(url)) return false;
    const std::wstring target = toWide(url);
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
  }

  // Opens the item's folder in Explorer with the item selected.
  bool revealItem(const std::string& path) override {
    std::wstring wide = toWide(path);
    if (wide.empty()) return false;
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size) return false;
    full.resize(written);
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHParseDisplayName(full.c_str(), nullptr, &item, 0, nullptr)) || !item) return false;
    const HRESULT result = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
    return SUCCEEDED(result);
  }
};

ShellOpener opener;

// The per-user folder of the web view's data (the page's key-value store
// among it): %LOCALAPPDATA%\com.kelvar.vostrel.
std::wstring userDataFolder() {
  PWSTR base = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &base);
  if (FAILED(result) || !base) {
    CoTaskMemFree(base);
    fatal("cannot find the local application data folder: " + describe(result));
  }
  std::wstring folder(base);
  CoTaskMemFree(base);
  return folder + L"\\" + toWide(app::kIdentifier);
}

// The page path of a request to our origin ("/index.html?x" from
// "https://app.localhost/index.html?x"), or nothing for any other address.
std::optional<std::string> pagePath(std::wstring_view uri) {
  if (uri.size() < kOrigin.size() || uri.substr(0, kOrigin.size()) != kOrigin) return std::nullopt;
  const std::wstring_view rest = uri.substr(kOrigin.size());
  if (!rest.empty() && rest.front() != L'/' && rest.front() != L'?' && rest.front() != L'#') return std::nullopt;
  return toUtf8(rest);
}

bool fromOurOrigin(std::wstring_view uri) { return pagePath(uri).has_value(); }

HRESULT onResourceRequested(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(&request)) || !request) return S_OK;
  LPWSTR rawUri = nullptr;
  if (FAILED(request->get_Uri(&rawUri))) return S_OK;
  const std::wstring uri = rawUri ? rawUri : L"";
  CoTaskMemFree(rawUri);

  const std::optional<std::string> path = pagePath(uri);
  std::optional<ServedFile> file = path ? servePageFile(packedPageFiles(), *path) : std::nullopt;
  ComPtr<ICoreWebView2WebResourceResponse> response;
  ComPtr<IStream> body;
  if (file) {
    body.Attach(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(file->body.data()), static_cast<UINT>(file->body.size())));
  }
  if (file && body) {
    // The web view keeps no cached copy, so a new build's page is the one shown.
    const std::wstring headers = L"Content-Type: " + toWide(file->contentType) + L"\r\nCache-Control: no-cache";
    shell.environment->CreateWebResourceResponse(body.Get(), 200, L"OK", headers.c_str(), &response);
  } else if (file) {
    shell.environment->CreateWebResourceResponse(nullptr, 500, L"Internal Server Error", L"", &response);
  } else {
    shell.environment->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", &response);
  }
  if (response) args->put_Response(response.Get());
  return S_OK;
}

// Takes a message from the page and queues it for the window. Running it here
// would run the opener, whose ShellExecute may show system UI and pump
// messages, inside a WebView2 event, which WebView2 does not allow to nest.
HRESULT onWebMessage(ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR source = nullptr;
  if (FAILED(args->get_Source(&source))) return S_OK;
  const bool ours = source && fromOurOrigin(source);
  CoTaskMemFree(source);
  if (!ours) return S_OK;  // only the page itself reaches the native side

  LPWSTR text = nullptr;
  // The bridge posts strings; anything else is read as its JSON form and
  // answered as a malformed message.
  if (FAILED(args->TryGetWebMessageAsString(&text))) {
    text = nullptr;
    if (FAILED(args->get_WebMessageAsJson(&text))) return S_OK;
  }
  auto* message = new std::string(takeCoTaskString(text));
  if (!PostMessageW(shell.window, kBridgeMessage, 0, reinterpret_cast<LPARAM>(message))) delete message;
  return S_OK;
}

void answerMessage(std::unique_ptr<std::string> message) {
  const std::string reply = handleMessage(*message, opener);
  if (shell.webview) shell.webview->PostWebMessageAsString(toWide(reply).c_str());
}

// Pages may not open windows of their own: the link rule of the bridge script
// hands web, mail and telephone links to the system instead.
HRESULT onNewWindowRequested(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
  args->put_Handled(TRUE);
  return S_OK;
}

void fitWebViewToWindow() {
  if (!shell.controller) return;
  RECT bounds{};
  GetClientRect(shell.window, &bounds);
  shell.controller->put_Bounds(bounds);
}

void navigateToStartPage() {
  const std::wstring start = std::wstring(kOrigin) + L"/" + toWide(app::kStartPage);
  check(shell.webview->Navigate(start.c_str()), "cannot load the page");
}

HRESULT onControllerCreated(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || !controller) fatal("cannot create the web view: " + describe(FAILED(result) ? result : E_FAIL));
  shell.controller = controller;
  check(controller->get_CoreWebView2(&shell.webview), "cannot reach the web view");
  fitWebViewToWindow();

  // The handlers are the plain functions above, wrapped as WebView2 wants them.
  const auto requested = Callback<ICoreWebView2WebResourceRequestedEventHandler>(
      [](ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
        return onResourceRequested(sender, args);
      });
  const auto messaged = Callback<ICoreWebView2WebMessageReceivedEventHandler>(
      [](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
        return onWebMessage(sender, args);
      });
  const auto windowRequested = Callback<ICoreWebView2NewWindowRequestedEventHandler>(
      [](ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
        return onNewWindowRequested(sender, args);
      });
  // The page loads only once the bridge script is in place, so that the
  // script runs before the page's own in the very first document too.
  const auto bridgeAdded =
      Callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>([](HRESULT added, LPCWSTR) -> HRESULT {
        check(added, "cannot install the page bridge");
        navigateToStartPage();
        return S_OK;
      });

  EventRegistrationToken token{};
  check(shell.webview->AddWebResourceRequestedFilter(kOriginFilter.data(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
        "cannot serve the page");
  check(shell.webview->add_WebResourceRequested(requested.Get(), &token), "cannot serve the page");
  check(shell.webview->add_WebMessageReceived(messaged.Get(), &token), "cannot connect the page bridge");
  check(shell.webview->add_NewWindowRequested(windowRequested.Get(), &token), "cannot watch for new windows");
  const std::wstring bridge = toWide(kBridgeScript);
  check(shell.webview->AddScriptToExecuteOnDocumentCreated(bridge.c_str(), bridgeAdded.Get()),
        "cannot install the page bridge");
  shell.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  return S_OK;
}

HRESULT onEnvironmentCreated(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || !environment)
    fatal("cannot create the web view environment: " + describe(FAILED(result) ? result : E_FAIL));
  shell.environment = environment;
  const auto created = Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [](HRESULT done, ICoreWebView2Controller* controller) -> HRESULT {
        return onControllerCreated(done, controller);
      });
  check(environment->CreateCoreWebView2Controller(shell.window, created.Get()), "cannot create the web view");
  return S_OK;
}

void createWebView() {
  const std::wstring dataFolder = userDataFolder();
  const auto created = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [](HRESULT done, ICoreWebView2Environment* environment) -> HRESULT {
        return onEnvironmentCreated(done, environment);
      });
  const HRESULT result = CreateCoreWebView2EnvironmentWithOptions(nullptr, dataFolder.c_str(), nullptr, created.Get());
  if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
    fatal("the Microsoft Edge WebView2 Runtime is not installed: " + describe(result));
  check(result, "cannot create the web view environment");
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (shell.controller) {
        shell.controller->put_IsVisible(wParam != SIZE_MINIMIZED);
        if (wParam != SIZE_MINIMIZED) fitWebViewToWindow();
      }
      return 0;
    case WM_MOVE:
    case WM_MOVING:
      // Keeps the web view's own pop-ups (select lists, tooltips) beside the window.
      if (shell.controller) shell.controller->NotifyParentWindowPositionChanged();
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case kBridgeMessage:
      answerMessage(std::unique_ptr<std::string>(reinterpret_cast<std::string*>(lParam)));
      return 0;
    case WM_DESTROY:
      if (shell.controller) shell.controller->Close();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The window's outer size for a client area of the configured logical size
// at the window's DPI, kept within the work area of its monitor so that a
// small or highly scaled screen still shows the window's edges.
void sizeWindow(HWND window, DWORD style) {
  const UINT dpi = GetDpiForWindow(window);
  RECT frame{0, 0, MulDiv(app::kWindowWidth, static_cast<int>(dpi), 96),
             MulDiv(app::kWindowHeight, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;

  RECT place{};
  GetWindowRect(window, &place);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    width = std::min<int>(width, work.right - work.left);
    height = std::min<int>(height, work.bottom - work.top);
    place.left = std::clamp<LONG>(place.left, work.left, work.right - width);
    place.top = std::clamp<LONG>(place.top, work.top, work.bottom - height);
  }
  SetWindowPos(window, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND createWindow(HINSTANCE instance, int show) {
  const std::wstring className = toWide(app::kIdentifier) + L"." + toWide(app::kWindowLabel);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className.c_str();
  if (!RegisterClassExW(&windowClass))
    fatal("cannot create the main window: " + describe(HRESULT_FROM_WIN32(GetLastError())));

  const DWORD style = WS_OVERLAPPEDWINDOW;
  const std::wstring title = toWide(app::kWindowTitle);
  HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!window) fatal("cannot create the main window: " + describe(HRESULT_FROM_WIN32(GetLastError())));
  sizeWindow(window, style);
  ShowWindow(window, show);
  UpdateWindow(window);
  return window;
}

int run(HINSTANCE instance, int show) {
  // The manifest asks for per-monitor DPI awareness already; asking here too
  // keeps a build without the manifest sharp. The call fails harmlessly when
  // the manifest has set it.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "cannot start COM");

  shell.window = createWindow(instance, show);
  createWebView();

  MSG message{};
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) fatal("the event loop failed: " + describe(HRESULT_FROM_WIN32(GetLastError())));
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  shell.webview.Reset();
  shell.controller.Reset();
  shell.environment.Reset();
  shell.window = nullptr;
  CoUninitialize();
  return static_cast<int>(message.wParam);
}

}  // namespace
}  // namespace vostrel

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) { return vostrel::run(instance, show); }
