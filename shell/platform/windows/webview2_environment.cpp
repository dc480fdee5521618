#include "shell/platform/windows/webview2_environment.h"

#include <optional>
#include <string>

namespace vostrel {

#ifdef VOSTREL_WEBVIEW2_SDK

// With the SDK, Microsoft's static loader finds the runtime and creates the
// environment, as Microsoft documents.
HRESULT createWebViewEnvironment(const std::wstring& userDataFolder,
                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created) {
  return CreateCoreWebView2EnvironmentWithOptions(nullptr, userDataFolder.c_str(), nullptr, created);
}

#else

namespace {

// A text value of a registry key, or nothing.
std::optional<std::wstring> readText(HKEY root, const std::wstring& key, const wchar_t* name, REGSAM view) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, bytes = 0;
  std::optional<std::wstring> value;
  if (RegQueryValueExW(opened, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ &&
      bytes >= sizeof(wchar_t)) {
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) ==
        ERROR_SUCCESS) {
      text.resize(wcsnlen(text.c_str(), text.size()));
      value = text;
    }
  }
  RegCloseKey(opened);
  return value;
}

std::wstring environmentText(const wchar_t* name) {
  wchar_t value[MAX_PATH];
  const DWORD size = GetEnvironmentVariableW(name, value, MAX_PATH);
  return size > 0 && size < MAX_PATH ? std::wstring(value, size) : std::wstring();
}

struct Installation {
  HKEY root;
  REGSAM view;
  // Where the installer puts the runtime of this kind, when its folder is
  // not written down beside the version.
  const wchar_t* baseVariable;
  const wchar_t* baseFolder;
};

// Where Microsoft's documents say to look for an installed runtime: the
// `pv` value of the client key, machine-wide (the registry's 32-bit view,
// WOW6432Node, on 64-bit Windows; the 64-bit view on older installations)
// and per user. An empty version or 0.0.0.0 means none.
const Installation kInstallations[] = {
    {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"ProgramFiles(x86)", L"\\Microsoft\\EdgeWebView\\Application\\"},
    {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"ProgramFiles(x86)", L"\\Microsoft\\EdgeWebView\\Application\\"},
    {HKEY_CURRENT_USER, 0, L"LOCALAPPDATA", L"\\Microsoft\\EdgeWebView\\Application\\"},
};

// The runtime's library: the folder of the installed version (written, as
// general web view libraries read it, in the client state's `EBWebView`
// value; else the installer's own folder for that version), then
// EBWebView\<processor>\EmbeddedBrowserWebView.dll inside it.
std::optional<std::wstring> findRuntimeLibrary() {
  const std::wstring client = std::wstring(L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\") + kWebViewRuntimeClient;
  const std::wstring state = std::wstring(L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\") + kWebViewRuntimeClient;
#if defined(_M_ARM64) || defined(__aarch64__)
  const wchar_t* processor = L"arm64";
#else
  const wchar_t* processor = L"x64";
#endif
  for (const Installation& place : kInstallations) {
    const std::optional<std::wstring> version = readText(place.root, client, L"pv", place.view);
    if (!version || version->empty() || *version == L"0.0.0.0") continue;
    std::wstring folder = readText(place.root, state, L"EBWebView", place.view).value_or(L"");
    if (folder.empty()) {
      const std::wstring base = environmentText(place.baseVariable);
      if (base.empty()) continue;
      folder = base + place.baseFolder + *version;
    }
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    const std::wstring library = folder + L"\\EBWebView\\" + processor + L"\\EmbeddedBrowserWebView.dll";
    if (GetFileAttributesW(library.c_str()) != INVALID_FILE_ATTRIBUTES) return library;
  }
  return std::nullopt;
}

// The runtime library's entry that Microsoft's loader calls; its form is
// the one general web view libraries use: whether to join a running browser
// process of the same data folder, the kind of runtime (0: installed), the
// data folder, the options (none), the handler.
using CreateInternal = HRESULT(STDMETHODCALLTYPE*)(bool, int, PCWSTR, IUnknown*,
                                                   ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

}  // namespace

HRESULT createWebViewEnvironment(const std::wstring& userDataFolder,
                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created) {
  const std::optional<std::wstring> library = findRuntimeLibrary();
  if (!library) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  HMODULE module = LoadLibraryExW(library->c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return HRESULT_FROM_WIN32(GetLastError());
  // The library stays loaded for the life of the process.
  const auto create = reinterpret_cast<CreateInternal>(
      reinterpret_cast<void*>(GetProcAddress(module, "CreateWebViewEnvironmentWithOptionsInternal")));
  if (!create) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  return create(true, 0, userDataFolder.c_str(), nullptr, created);
}

#endif

}  // namespace vostrel
