/*
 * Shows the common save or open dialog and blocks until it is answered, with one routine filling
 * the structure for both. That structure only points at its strings, so the caller's FileDialog
 * and the local buffers must outlive the call. The path helpers split text alone and never touch
 * the disk.
 */
#include "shell/platform/windows/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>

namespace vostrel {

namespace {

// "Name\0*.a;*.b\0...\0\0", as the dialogs take their kinds.
std::wstring filterText(const std::vector<FileKind>& kinds) {
  std::wstring filter;
  for (const FileKind& kind : kinds) {
    filter += kind.name;
    filter += L'\0';
    filter += kind.patterns;
    // One kind "A" with "*.a" yields "A\0*.a\0", and the NUL after the loop ends the list.
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

std::optional<std::wstring> run(HWND owner, const FileDialog& dialog, bool save) {
  // Room for a long path; the dialog fails rather than cut one.
  std::wstring path(32768, L'\0');
  // The buffer starts zeroed and its last place is never written, so even an overlong name stays
  // terminated.
  dialog.name.copy(path.data(), std::min(dialog.name.size(), path.size() - 1));
  const std::wstring filter = filterText(dialog.kinds);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = dialog.kinds.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrInitialDir = dialog.folder.empty() ? nullptr : dialog.folder.c_str();
  ofn.lpstrTitle = dialog.title.c_str();
  ofn.lpstrDefExt = dialog.extension.empty() ? nullptr : dialog.extension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_DONTADDTORECENT |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  // A failed dialog ends here too, just like a cancelled one.
  if (!chosen) return std::nullopt;
  // Drops the unused NULs, which would otherwise count in the string's length.
  path.resize(wcsnlen(path.c_str(), path.size()));
  return path;
}

}  // namespace

std::optional<std::wstring> askSavePath(HWND owner, const FileDialog& dialog) { return run(owner, dialog, true); }
std::optional<std::wstring> askOpenPath(HWND owner, const FileDialog& dialog) { return run(owner, dialog, false); }

std::wstring folderOf(const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

std::wstring nameOf(const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\/");
  // A path ending in a separator gives an empty name.
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

}  // namespace vostrel
