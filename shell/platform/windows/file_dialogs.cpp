#include "shell/platform/windows/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "shell/platform/windows/utf.h"

namespace vostrel {

namespace {

// "Name\0*.a;*.b\0...\0\0", as the dialogs take their kinds of file.
std::wstring filterText(const std::vector<FileFilter>& filters) {
  std::wstring filter;
  for (const FileFilter& kind : filters) {
    filter += toWide(kind.name);
    filter += L'\0';
    for (std::size_t i = 0; i < kind.patterns.size(); ++i) filter += (i ? L";" : L"") + toWide(kind.patterns[i]);
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

}  // namespace

std::optional<std::wstring> askPath(HWND owner, const FileDialogRequest& request) {
  const bool save = request.kind == FileDialogKind::save;
  const std::wstring title = toWide(request.title), folder = toWide(request.folder), name = toWide(request.name),
                     extension = toWide(request.extension), filter = filterText(request.filters);
  // Room for a long path; the dialog fails rather than cut one.
  std::wstring path(32768, L'\0');
  name.copy(path.data(), std::min(name.size(), path.size() - 1));
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_DONTADDTORECENT |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) return std::nullopt;
  path.resize(wcsnlen(path.c_str(), path.size()));
  return path;
}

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
