/*
 * Tells a drop message from other web messages by its exact text, then walks the objects attached
 * to it and collects a path from each that proves to be a file.
 */
#include "shell/platform/windows/dropped_files.h"

#include <wrl/client.h>

#include <string_view>

#include "shell/platform/windows/utf.h"

namespace vostrel {

using Microsoft::WRL::ComPtr;

namespace {

bool isDropMessage(ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR text = nullptr;
  if (FAILED(args->TryGetWebMessageAsString(&text))) return false;  // not a string: no drop
  const bool drop = text && std::wstring_view(text) == kDropMessage;
  // The view reads this same buffer, so the text is freed only after the comparison; a null text
  // is fine here.
  CoTaskMemFree(text);
  return drop;
}

// The path of a File object; nothing for any other object.
std::optional<std::string> pathOf(const ComPtr<IUnknown>& object) {
  ComPtr<ICoreWebView2File> file;
  if (!object || FAILED(object.As(&file)) || !file) return std::nullopt;
  LPWSTR raw = nullptr;
  if (FAILED(file->get_Path(&raw))) return std::nullopt;
  std::string path = takeCoTaskString(raw);
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::vector<std::string>> droppedFiles(ICoreWebView2WebMessageReceivedEventArgs* args) {
  if (!isDropMessage(args)) return std::nullopt;
  // From here on a failure gives an empty list, not nullopt: the message was a drop, even if no
  // path can be read.
  std::vector<std::string> paths;
  // A runtime older than the objects' interface hands over none.
  ComPtr<ICoreWebView2WebMessageReceivedEventArgs2> withObjects;
  if (FAILED(ComPtr<ICoreWebView2WebMessageReceivedEventArgs>(args).As(&withObjects)) || !withObjects) return paths;
  ComPtr<ICoreWebView2ObjectCollectionView> objects;
  UINT32 count = 0;
  if (FAILED(withObjects->get_AdditionalObjects(&objects)) || !objects || FAILED(objects->get_Count(&count)))
    return paths;
  for (UINT32 i = 0; i < count; ++i) {
    ComPtr<IUnknown> object;
    // A failing object is skipped alone: of three objects with the second unreadable, the first
    // and third can still give paths.
    if (FAILED(objects->GetValueAtIndex(i, &object))) continue;
    if (std::optional<std::string> path = pathOf(object)) paths.push_back(std::move(*path));
  }
  return paths;
}

}  // namespace vostrel
