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
#include <dwmapi.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <wrl/client.h>


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/front/app_config.h"
#include "shell/front/bridge_script.h"
#include "shell/front/commands.h"
#include "shell/front/dialogs.h"
#include "shell/front/front.h"
#include "shell/front/hand_over.h"
#include "shell/front/navigation.h"
#include "shell/front/page_crashes.h"
#include "shell/front/page_files.h"
#include "shell/front/site_files.h"
#include "shell/front/text_menu.h"
#include "shell/front/theme.h"
#include "shell/platform/windows/com_handler.h"
#include "shell/platform/windows/dropped_files.h"
#include "shell/platform/windows/fatal.h"
#include "shell/platform/windows/file_dialogs.h"
#include "shell/platform/windows/script_dialog.h"
#include "shell/platform/windows/utf.h"
#include "shell/platform/windows/webview2.h"
#include "shell/platform/windows/webview2_environment.h"

namespace vostrel {
namespace {

using Microsoft::WRL::ComPtr;

// The page is served from one fixed https origin (app::kWindowsOrigin),
// which is what keeps the page's key-value store across restarts; WebView2
// hands requests for it to WebResourceRequested. Here as WebView2 writes
// addresses.
const std::wstring& pageOrigin() {
  static const std::wstring origin = toWide(app::kWindowsOrigin);
  return origin;
}

// Id of the icon group in the resource script; Explorer shows the group with
// the lowest id, so the window and the file show the same icon.
constexpr int kIconId = 1;

// Page-to-native messages and the page's dialogs are answered from the
// window's queue, after the WebView2 event that carried them has returned
// (see onWebMessage, onScriptDialog).
constexpr UINT kBridgeMessage = WM_APP + 1;
constexpr UINT kDialogMessage = WM_APP + 2;
constexpr UINT kSaveMessage = WM_APP + 3;
constexpr UINT kDroppedFilesMessage = WM_APP + 4;
constexpr UINT kPageCrashMessage = WM_APP + 5;

// The window attribute that gives a window the dark title bar: its number
// since Windows 10 20H1, and before that (1809 to 1909). Older systems
// refuse both and keep the light one.
constexpr DWORD kDarkTitleBar = 20;
constexpr DWORD kDarkTitleBarBefore20H1 = 19;

void paintTitleBar(HWND window, Theme theme) {
  const BOOL dark = theme == Theme::Dark;
  if (FAILED(DwmSetWindowAttribute(window, kDarkTitleBar, &dark, sizeof dark)))
    DwmSetWindowAttribute(window, kDarkTitleBarBefore20H1, &dark, sizeof dark);
}

struct Shell {
  HWND window = nullptr;
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
  HBRUSH background = nullptr;
  int status = 0;  // the program's exit status
};

Shell shell;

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

  // The command layer has let through only a PDF the user saved; checked
  // again here, as nothing else may reach ShellExecute.
  bool openFile(const std::string& path) override {
    if (!isOpenableFile(path, isLocalAbsolutePath(path, PathStyle::Windows), true)) return false;
    std::wstring wide = toWide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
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
    // The command layer lets through only drive paths; a drive mapped to a
    // network share is refused here, where the system can tell.
    const std::wstring root = full.substr(0, 3);
    if (GetDriveTypeW(root.c_str()) == DRIVE_REMOTE) return false;
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHParseDisplayName(full.c_str(), nullptr, &item, 0, nullptr)) || !item) return false;
    const HRESULT result = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    ILFree(item);
    return SUCCEEDED(result);
  }
};

ShellOpener opener;

COLORREF toColorRef(Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// Paints the window and the web view in the page's background colour, so that
// nothing light shows before a dark page has drawn (or the reverse).
void paintTheme(Theme theme) {
  const Rgb bg = pageBackground(theme);
  if (shell.window) {
    paintTitleBar(shell.window, theme);
    HBRUSH brush = CreateSolidBrush(toColorRef(bg));
    SetClassLongPtrW(shell.window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    if (shell.background) DeleteObject(shell.background);
    shell.background = brush;
    InvalidateRect(shell.window, nullptr, TRUE);
  }
  ComPtr<ICoreWebView2Controller2> controller;
  if (shell.controller && SUCCEEDED(shell.controller.As(&controller))) {
    controller->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{255, bg.red, bg.green, bg.blue});
  }
}

// Runs one of the browser engine's editing commands in the focused field,
// through the DevTools protocol's key events, which carry editing commands
// without a key of their own.
void runEditCommand(std::string_view command) {
  if (!shell.webview) return;
  const nlohmann::json down{{"type", "rawKeyDown"}, {"commands", {std::string(command)}}};
  const nlohmann::json up{{"type", "keyUp"}};
  for (const nlohmann::json& event : {down, up}) {
    const auto done = makeHandler<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler>(
        IID_ICoreWebView2CallDevToolsProtocolMethodCompletedHandler, [](HRESULT, LPCWSTR) { return S_OK; });
    shell.webview->CallDevToolsProtocolMethod(L"Input.dispatchKeyEvent", toWide(event.dump()).c_str(), done.Get());
  }
}

void tellPage(const std::string& message);

class Win32WindowHost final : public WindowHost {
 public:
  void paint(Theme theme) override { paintTheme(theme); }
  void setTitle(const std::string& title) override {
    if (shell.window) SetWindowTextW(shell.window, toWide(title).c_str());
  }
  // No folder dialog: the page uses the web view's own folder access.
  bool hasDialog(FileDialogKind kind) const override { return kind != FileDialogKind::folder; }
  std::optional<std::string> runDialog(const FileDialogRequest& request) override {
    if (request.kind == FileDialogKind::folder) return std::nullopt;
    const std::optional<std::wstring> chosen = askPath(shell.window, request);
    if (!chosen) return std::nullopt;
    return toUtf8(*chosen);
  }
  void tellPage(const std::string& message) override { vostrel::tellPage(message); }
  // The window's close, which the front lets through without asking again.
  void close() override {
    if (shell.window) PostMessageW(shell.window, WM_CLOSE, 0, 0);
  }

  // The text menu at the pointer, with the commands that can do something
  // now; the chosen one runs in the field, which keeps the focus.
  bool showTextMenu(const TextFieldState& reported) override {
    if (!shell.window) return false;
    TextFieldState field = reported;
    field.clipboardHasText = IsClipboardFormatAvailable(CF_UNICODETEXT);
    HMENU menu = CreatePopupMenu();
    if (!menu) return false;
    for (std::size_t i = 0; i < kTextMenu.size(); ++i) {
      const UINT flags = MF_STRING | (isEnabled(kTextMenu[i].command, field) ? MF_ENABLED : MF_GRAYED);
      AppendMenuW(menu, flags, i + 1, toWide(kTextMenu[i].label).c_str());
    }
    POINT at{};
    GetCursorPos(&at);
    SetForegroundWindow(shell.window);
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, shell.window,
        nullptr));
    DestroyMenu(menu);
    if (shell.controller) shell.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    if (chosen >= 1 && chosen <= kTextMenu.size()) runEditCommand(kTextMenu[chosen - 1].engineName);
    return true;
  }

  bool copyText(const std::string& text) override {
    const std::wstring wide = toWide(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    void* at = GlobalLock(memory);
    if (!at) {
      GlobalFree(memory);
      return false;
    }
    std::memcpy(at, wide.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(shell.window)) {
      GlobalFree(memory);
      return false;
    }
    EmptyClipboard();
    // Once set, the memory is the system's.
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!set) GlobalFree(memory);
    return set;
  }

};

Win32WindowHost windowHost;
Front front{windowHost};

// The per-user folder of the web view's data (the page's key-value store
// among it): %LOCALAPPDATA%\com.kelvar.vostrel.
std::wstring userDataFolder() {
  PWSTR base = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &base);
  if (FAILED(result) || !base) {
    CoTaskMemFree(base);
    fatal(failureText("не найдена папка данных программ пользователя (LocalAppData)", FAILED(result) ? result : E_FAIL));
  }
  std::wstring folder(base);
  CoTaskMemFree(base);
  return folder + L"\\" + toWide(app::kIdentifier);
}

// Where the first site dialog opens: the user's Documents.
std::wstring documentsFolder() {
  PWSTR documents = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &documents)) && documents)
    folder = documents;
  CoTaskMemFree(documents);
  return folder;
}

// The page path of a request to our origin ("/index.html?x" from
// "https://app.localhost/index.html?x"), or nothing for any other address.
std::optional<std::string> pagePath(std::wstring_view uri) {
  const std::wstring_view origin = pageOrigin();
  if (uri.size() < origin.size() || uri.substr(0, origin.size()) != origin) return std::nullopt;
  const std::wstring_view rest = uri.substr(origin.size());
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

  // A drop's files: read from the window's queue, then handed to the page
  // as files given to the program, each with its path.
  if (std::optional<std::vector<std::string>> dropped = droppedFiles(args)) {
    if (dropped->empty()) return S_OK;
    auto* files = new std::vector<std::string>(std::move(*dropped));
    if (!PostMessageW(shell.window, kDroppedFilesMessage, 0, reinterpret_cast<LPARAM>(files))) delete files;
    return S_OK;
  }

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
  const std::string reply = handleMessage(*message, opener, front);
  if (shell.webview) shell.webview->PostWebMessageAsString(toWide(reply).c_str());
}

// Why WebView2 stopped a download, in words for the user.
std::string interruptReason(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason) {
  switch (reason) {
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED:
      return "нет доступа к файлу или папке";
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE:
      return "на диске нет места";
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NAME_TOO_LONG:
      return "слишком длинное имя файла";
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_TOO_LARGE:
      return "файл слишком велик для этого диска";
    case COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_BLOCKED_BY_POLICY:
      return "файл заблокирован системой";
    default:
      return "запись прервана (код " + std::to_string(static_cast<int>(reason)) + ")";
  }
}

// Each download the page starts is watched to its end, and the page is told
// how it ended: saved (with the file's path), cancelled, or failed.
HRESULT onDownloadStateChanged(ICoreWebView2DownloadOperation* download) {
  COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
  if (FAILED(download->get_State(&state)) || state == COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS) return S_OK;
  LPWSTR uri = nullptr;
  if (FAILED(download->get_Uri(&uri))) return S_OK;
  const std::string url = takeCoTaskString(uri);
  std::string message;
  if (state == COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED) {
    LPWSTR path = nullptr;
    const std::string saved = SUCCEEDED(download->get_ResultFilePath(&path)) ? takeCoTaskString(path) : std::string();
    message = downloadEndMessage(url, DownloadEnd::saved, saved);
  } else {
    COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE;
    download->get_InterruptReason(&reason);
    message = reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED
                  ? downloadEndMessage(url, DownloadEnd::cancelled, "")
                  : downloadEndMessage(url, DownloadEnd::failed, interruptReason(reason));
  }
  tellPage(message);
  return S_OK;
}

void tellPage(const std::string& message) {
  if (shell.webview) shell.webview->PostWebMessageAsString(toWide(message).c_str());
}

// The answer of a download's save dialog: the place, watched to the end;
// or nothing, and the download is cancelled.
void placeDownload(ICoreWebView2DownloadStartingEventArgs* args, ICoreWebView2DownloadOperation* download,
                   const std::optional<std::string>& chosen) {
  if (chosen) {
    args->put_ResultFilePath(toWide(*chosen).c_str());
    const auto changed = makeHandler<ICoreWebView2StateChangedEventHandler>(
        IID_ICoreWebView2StateChangedEventHandler, [](ICoreWebView2DownloadOperation* sender, IUnknown*) -> HRESULT {
          return onDownloadStateChanged(sender);
        });
    EventRegistrationToken token{};
    download->add_StateChanged(changed.Get(), &token);
  } else {
    // A download cancelled before it starts reports no state of its own.
    LPWSTR uri = nullptr;
    if (SUCCEEDED(download->get_Uri(&uri))) tellPage(downloadEndMessage(takeCoTaskString(uri), DownloadEnd::cancelled, ""));
    args->put_Cancel(TRUE);
  }
}

// Downloads the page starts (device lists, database copies) are saved where
// the user says, in the program's own save dialog, under the name the page
// suggests; WebView2's own download bar stays hidden. A page that starts
// two at once (a database's backup, then the new file) gets one dialog
// after the other, in that order. Each dialog runs from the window's queue,
// outside the WebView2 event, which holds the download until answered.
HRESULT onDownloadStarting(ICoreWebView2DownloadStartingEventArgs* args) {
  ComPtr<ICoreWebView2DownloadStartingEventArgs> starting = args;
  ComPtr<ICoreWebView2DownloadOperation> download;
  ComPtr<ICoreWebView2Deferral> deferral;
  if (FAILED(args->get_DownloadOperation(&download)) || !download) return S_OK;
  args->put_Handled(TRUE);
  if (FAILED(args->GetDeferral(&deferral))) return S_OK;
  LPWSTR raw = nullptr;
  const std::wstring suggested = SUCCEEDED(args->get_ResultFilePath(&raw)) && raw ? raw : L"";
  CoTaskMemFree(raw);
  front.downloadStarting(toUtf8(folderOf(suggested)), toUtf8(nameOf(suggested)),
                         [starting, download, deferral](const std::optional<std::string>& chosen) {
                           placeDownload(starting.Get(), download.Get(), chosen);
                           deferral->Complete();
                         });
  PostMessageW(shell.window, kSaveMessage, 0, 0);
  return S_OK;
}

// Pages may not open windows of their own: the link rule of the bridge script
// hands web, mail and telephone links to the system instead.
HRESULT onNewWindowRequested(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
  args->put_Handled(TRUE);
  return S_OK;
}

// The view never leaves the app's page: a dropped file, a link or a script
// that would load anything else is cancelled. (Web, mail and telephone links
// meant for a new window reach the system through the opener before this;
// the page's downloads are no navigation.) A frame inside the page may also
// show data the page made itself.
HRESULT onNavigationStarting(ICoreWebView2NavigationStartingEventArgs* args, bool inFrame) {
  LPWSTR raw = nullptr;
  if (FAILED(args->get_Uri(&raw))) return args->put_Cancel(TRUE);
  const std::string uri = takeCoTaskString(raw);
  const bool allowed = isOwnPage(uri, app::kWindowsOrigin) || (inFrame && isOwnBlob(uri, app::kWindowsOrigin));
  if (!allowed) args->put_Cancel(TRUE);
  return S_OK;
}

// A dialog the page opened, waiting in the window's queue for its answer.
struct PendingDialog {
  ComPtr<ICoreWebView2ScriptDialogOpeningEventArgs> args;
  ComPtr<ICoreWebView2Deferral> deferral;
};

// WebView2 holds the page until the deferral completes; the dialog itself
// runs from the window's queue, outside this event.
HRESULT onScriptDialog(ICoreWebView2ScriptDialogOpeningEventArgs* args) {
  auto pending = std::make_unique<PendingDialog>();
  pending->args = args;
  if (FAILED(args->GetDeferral(&pending->deferral))) return S_OK;
  if (PostMessageW(shell.window, kDialogMessage, 0, reinterpret_cast<LPARAM>(pending.get()))) pending.release();
  else pending->deferral->Complete();
  return S_OK;
}

void answerDialog(std::unique_ptr<PendingDialog> pending) {
  ICoreWebView2ScriptDialogOpeningEventArgs* args = pending->args.Get();
  COREWEBVIEW2_SCRIPT_DIALOG_KIND kind = COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT;
  args->get_Kind(&kind);
  LPWSTR rawMessage = nullptr, rawDefault = nullptr;
  args->get_Message(&rawMessage);
  args->get_DefaultText(&rawDefault);
  const std::wstring message = rawMessage ? rawMessage : L"", defaultText = rawDefault ? rawDefault : L"";
  CoTaskMemFree(rawMessage);
  CoTaskMemFree(rawDefault);
  switch (kind) {
    case COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT:
      runScriptDialog(shell.window, DialogKind::Message, message, defaultText);
      break;
    case COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM:
      if (runScriptDialog(shell.window, DialogKind::Question, message, defaultText)) args->Accept();
      break;
    case COREWEBVIEW2_SCRIPT_DIALOG_KIND_PROMPT:
      if (const auto typed = runScriptDialog(shell.window, DialogKind::Prompt, message, defaultText)) {
        args->put_ResultText(typed->c_str());
        args->Accept();
      }
      break;
    default:  // the page never asks before it is left; leaving is allowed
      args->Accept();
      break;
  }
  pending->deferral->Complete();
}

// The web view's own browser features that would show through: its
// English dialogs and menus, its status bar, and keys such as F5 (reload
// loses the editor's rows), Ctrl+P, Ctrl+F, Alt+Left. Editing keys stay.
void settleSettings() {
  ComPtr<ICoreWebView2Settings> settings;
  check(shell.webview->get_Settings(&settings), "нет доступа к настройкам веб-представления");
  settings->put_AreDefaultScriptDialogsEnabled(FALSE);
  settings->put_AreDefaultContextMenusEnabled(FALSE);
  settings->put_IsStatusBarEnabled(FALSE);
  // Newer than the first WebView2 release: used where the runtime has it.
  ComPtr<ICoreWebView2Settings3> keys;
  if (SUCCEEDED(settings.As(&keys))) keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
}

void fitWebViewToWindow() {
  if (!shell.controller) return;
  RECT bounds{};
  GetClientRect(shell.window, &bounds);
  shell.controller->put_Bounds(bounds);
}

void navigateToStartPage() {
  const std::wstring start = pageOrigin() + L"/" + toWide(app::kStartPage);
  check(shell.webview->Navigate(start.c_str()), "не удалось загрузить страницу");
}

// The page's process died (or the web view's whole runtime did): the page
// is loaded again, from the window's queue, and starts from what it stored,
// as at any start; it asks at its start whether it follows a crash, and
// tells the user so. Other processes of the runtime (its GPU process, a
// utility) are started again by the runtime itself.
HRESULT onProcessFailed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
  if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED)
    return S_OK;
  PostMessageW(shell.window, kPageCrashMessage, kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, 0);
  return S_OK;
}

void createWebView();

void recoverPage(bool runtimeGone) {
  if (front.pageCrashed(CrashClock::now()) == CrashAnswer::giveUp) {
    // Told, then the program ends with what the page stored.
    report(std::string(kPageGivenUpText));
    shell.status = 1;
    DestroyWindow(shell.window);
    return;
  }
  if (!runtimeGone) {
    navigateToStartPage();
    return;
  }
  // Without its runtime the web view is gone: a new one is made in its place.
  if (shell.controller) shell.controller->Close();
  shell.webview.Reset();
  shell.controller.Reset();
  shell.environment.Reset();
  createWebView();
}

HRESULT onControllerCreated(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || !controller) fatal(failureText("не удалось создать веб-представление", FAILED(result) ? result : E_FAIL));
  shell.controller = controller;
  check(controller->get_CoreWebView2(&shell.webview), "нет доступа к веб-представлению");
  fitWebViewToWindow();

  paintTheme(front.theme());
  settleSettings();

  // The handlers are the plain functions above, wrapped as WebView2 wants them.
  const auto requested = makeHandler<ICoreWebView2WebResourceRequestedEventHandler>(
      IID_ICoreWebView2WebResourceRequestedEventHandler,
      [](ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
        return onResourceRequested(sender, args);
      });
  const auto messaged = makeHandler<ICoreWebView2WebMessageReceivedEventHandler>(
      IID_ICoreWebView2WebMessageReceivedEventHandler,
      [](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
        return onWebMessage(sender, args);
      });
  const auto windowRequested = makeHandler<ICoreWebView2NewWindowRequestedEventHandler>(
      IID_ICoreWebView2NewWindowRequestedEventHandler,
      [](ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) -> HRESULT {
        return onNewWindowRequested(sender, args);
      });
  const auto navigating = makeHandler<ICoreWebView2NavigationStartingEventHandler>(
      IID_ICoreWebView2NavigationStartingEventHandler,
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
        return onNavigationStarting(args, false);
      });
  const auto frameNavigating = makeHandler<ICoreWebView2NavigationStartingEventHandler>(
      IID_ICoreWebView2NavigationStartingEventHandler,
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) -> HRESULT {
        return onNavigationStarting(args, true);
      });
  const auto processFailed = makeHandler<ICoreWebView2ProcessFailedEventHandler>(
      IID_ICoreWebView2ProcessFailedEventHandler,
      [](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) -> HRESULT { return onProcessFailed(args); });
  const auto dialogOpening = makeHandler<ICoreWebView2ScriptDialogOpeningEventHandler>(
      IID_ICoreWebView2ScriptDialogOpeningEventHandler,
      [](ICoreWebView2*, ICoreWebView2ScriptDialogOpeningEventArgs* args) -> HRESULT { return onScriptDialog(args); });
  // The page loads only once the bridge script is in place, so that the
  // script runs before the page's own in the very first document too.
  const auto bridgeAdded = makeHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
      IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, [](HRESULT added, LPCWSTR) -> HRESULT {
        check(added, "не удалось подключить страницу к программе");
        navigateToStartPage();
        return S_OK;
      });

  EventRegistrationToken token{};
  const std::wstring everyPageFile = pageOrigin() + L"/*";
  check(shell.webview->AddWebResourceRequestedFilter(everyPageFile.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
        "не удалось подготовить выдачу страницы");
  check(shell.webview->add_WebResourceRequested(requested.Get(), &token), "не удалось подготовить выдачу страницы");
  check(shell.webview->add_WebMessageReceived(messaged.Get(), &token), "не удалось подключить страницу к программе");
  check(shell.webview->add_NewWindowRequested(windowRequested.Get(), &token), "не удалось запретить странице новые окна");
  check(shell.webview->add_NavigationStarting(navigating.Get(), &token), "не удалось следить за переходами страницы");
  check(shell.webview->add_FrameNavigationStarting(frameNavigating.Get(), &token), "не удалось следить за переходами во фреймах страницы");
  check(shell.webview->add_ScriptDialogOpening(dialogOpening.Get(), &token), "не удалось взять на себя диалоги страницы");
  check(shell.webview->add_ProcessFailed(processFailed.Get(), &token), "не удалось следить за процессами веб-представления");
  // Newer than the first WebView2 release, but in every runtime since 2021
  // (version 92); the page waits for each download's end to be told.
  ComPtr<ICoreWebView2_4> downloads;
  if (SUCCEEDED(shell.webview.As(&downloads))) {
    const auto downloadStarting = makeHandler<ICoreWebView2DownloadStartingEventHandler>(
        IID_ICoreWebView2DownloadStartingEventHandler,
        [](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) -> HRESULT { return onDownloadStarting(args); });
    downloads->add_DownloadStarting(downloadStarting.Get(), &token);
  }
  const std::wstring bridge = toWide(kBridgeScript);
  check(shell.webview->AddScriptToExecuteOnDocumentCreated(bridge.c_str(), bridgeAdded.Get()),
        "не удалось подключить страницу к программе");
  shell.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  return S_OK;
}

HRESULT onEnvironmentCreated(HRESULT result, ICoreWebView2Environment* environment) {
  if (FAILED(result) || !environment)
    fatal(failureText("не удалось создать среду WebView2", FAILED(result) ? result : E_FAIL));
  shell.environment = environment;
  const auto created = makeHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
      [](HRESULT done, ICoreWebView2Controller* controller) -> HRESULT {
        return onControllerCreated(done, controller);
      });
  check(environment->CreateCoreWebView2Controller(shell.window, created.Get()), "не удалось создать веб-представление");
  return S_OK;
}

void createWebView() {
  const std::wstring dataFolder = userDataFolder();
  // The web view's first frames, before any controller exists, are drawn in
  // the colour this variable names (alpha, red, green, blue).
  const Rgb bg = pageBackground(front.theme());
  wchar_t colour[16];
  std::swprintf(colour, 16, L"FF%02X%02X%02X", bg.red, bg.green, bg.blue);
  SetEnvironmentVariableW(L"WEBVIEW2_DEFAULT_BACKGROUND_COLOR", colour);
  const auto created = makeHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
      [](HRESULT done, ICoreWebView2Environment* environment) -> HRESULT {
        return onEnvironmentCreated(done, environment);
      });
  // A runtime that is missing, or that cannot be loaded, is one the user
  // has to install (again).
  const HRESULT result = createWebViewEnvironment(dataFolder, created.Get());
  if (FAILED(result)) fatal(missingRuntimeText(result));
}

// The main window's class, by which a second start finds the first.
std::wstring windowClassName() { return toWide(app::kIdentifier) + L"." + toWide(app::kWindowLabel); }

// What a second start hands the running program: its files (UTF-8 paths as
// a JSON list), told apart from other programs' data by this tag.
constexpr ULONG_PTR kHandOverTag = 0x56535452;  // "VSTR"

// A file given to the running program by a second start: the page takes it
// as a drop; without files, the wish to see the window.
void takeHandOver(const COPYDATASTRUCT& data) {
  const std::string_view text(static_cast<const char*>(data.lpData), data.cbData);
  for (const std::string& path : handOverFiles(text)) front.fileGiven(path);
  if (IsIconic(shell.window)) ShowWindow(shell.window, SW_RESTORE);
  SetForegroundWindow(shell.window);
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
    case kDialogMessage:
      answerDialog(std::unique_ptr<PendingDialog>(reinterpret_cast<PendingDialog*>(lParam)));
      return 0;
    case kSaveMessage:
      front.askDownloadPlaces();
      return 0;
    case kDroppedFilesMessage: {
      const std::unique_ptr<std::vector<std::string>> files(reinterpret_cast<std::vector<std::string>*>(lParam));
      for (const std::string& path : *files) front.fileGiven(path);
      return 0;
    }
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!data || data->dwData != kHandOverTag) return FALSE;
      takeHandOver(*data);
      return TRUE;
    }
    case kPageCrashMessage:
      recoverPage(wParam != 0);
      return 0;
    case WM_CLOSE:
      // With unsaved changes of the site the page asks the user first, and
      // closes the window itself once answered (window.close). A page being
      // loaded again after a crash is not asked: the program ends with what
      // the page stored.
      if (shell.webview && front.closeAsked()) return 0;
      break;
    case WM_DESTROY:
      if (shell.controller) shell.controller->Close();
      PostQuitMessage(shell.status);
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
  const std::wstring className = windowClassName();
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
  // The page's background of the remembered theme, from the first frame.
  shell.background = CreateSolidBrush(toColorRef(pageBackground(front.theme())));
  windowClass.hbrBackground = shell.background;
  windowClass.lpszClassName = className.c_str();
  if (!RegisterClassExW(&windowClass))
    fatal(failureText("не удалось создать главное окно", HRESULT_FROM_WIN32(GetLastError())));

  const DWORD style = WS_OVERLAPPEDWINDOW;
  const std::wstring title = toWide(app::kWindowTitle);
  HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!window) fatal(failureText("не удалось создать главное окно", HRESULT_FROM_WIN32(GetLastError())));
  paintTitleBar(window, front.theme());
  sizeWindow(window, style);
  ShowWindow(window, show);
  UpdateWindow(window);
  return window;
}

// `vostrel FILE`: the files of the command line, as full paths; the page
// takes them once it has started.
std::vector<std::string> givenFiles() {
  std::vector<std::string> files;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return files;
  for (int i = 1; i < count; ++i) {
    wchar_t full[MAX_PATH * 4];
    const DWORD size = GetFullPathNameW(args[i], MAX_PATH * 4, full, nullptr);
    if (size > 0 && size < MAX_PATH * 4) files.push_back(toUtf8(std::wstring_view(full, size)));
  }
  LocalFree(args);
  return files;
}

// A second start's files (none: the wish to see the window) handed to the
// window of the running program: whether it took them.
HandOver handOverToWindow(const std::vector<std::string>& files) {
  HWND running = FindWindowW(windowClassName().c_str(), nullptr);
  if (!running) return HandOver::nobody;
  const std::string payload = handOverText(files);
  COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(payload.size()), const_cast<char*>(payload.data())};
  DWORD runningProcess = 0;
  GetWindowThreadProcessId(running, &runningProcess);
  AllowSetForegroundWindow(runningProcess);
  DWORD_PTR taken = FALSE;
  const bool sent = SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                        10000, &taken);
  return sent && taken ? HandOver::taken : HandOver::unanswered;
}

// One program per user, that is per data folder (claimDataFolder): the
// first start holds a lock on a file in it for its whole life; a second
// start hands its files to the first one's window and ends, or, when it
// cannot (the window does not answer, or is on another desktop of the same
// user), says that the program runs already and ends. A folder where no
// lock file can be made is worked in as before.
Claim takeDataFolder(const std::vector<std::string>& files, HANDLE& lock) {
  const std::wstring folder = userDataFolder();
  SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  const std::wstring lockPath = folder + L"\\instance.lock";
  HANDLE file = CreateFileW(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Claim::ours;
  bool locked = false;
  const Claim claim = vostrel::claimDataFolder(
      [file, &locked] {
        OVERLAPPED whole{};
        locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole);
        if (locked) return LockTry::taken;
        const DWORD error = GetLastError();
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockTry::held : LockTry::none;
      },
      [&files] { return handOverToWindow(files); }, [] { Sleep(100); });
  if (locked) lock = file;
  else CloseHandle(file);
  return claim;
}

int run(HINSTANCE instance, int show) {
  // The manifest asks for per-monitor DPI awareness already; asking here too
  // keeps a build without the manifest sharp. The call fails harmlessly when
  // the manifest has set it.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "не удалось запустить COM");

  std::vector<std::string> given = givenFiles();
  HANDLE lock = nullptr;  // held for the life of the process: the system lets it go at the end
  const Claim claim = takeDataFolder(given, lock);
  if (claim == Claim::handedOver) return 0;
  if (claim == Claim::held) fatal(std::string(kAlreadyRunningText));
  (void)lock;
  front.useDataFolder(std::filesystem::path(userDataFolder()));
  front.documentsFolder = toUtf8(documentsFolder());
  front.startWith(std::move(given));
  shell.window = createWindow(instance, show);
  createWebView();

  MSG message{};
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) fatal(failureText("сбой очереди сообщений окна", HRESULT_FROM_WIN32(GetLastError())));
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
