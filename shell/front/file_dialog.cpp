#include "shell/front/file_dialog.h"

#include <utility>

namespace vostrel {

namespace {

const FileFilter kEveryFile{"Все файлы", {"*"}};

}  // namespace

FileDialogRequest siteSaveDialog(const std::string& suggestedName, const std::string& folder) {
  return {FileDialogKind::save, "Сохранить объект", "Сохранить", {{"Файлы объекта (*.vostrel)", {"*.vostrel"}}},
          folder, suggestedName, "vostrel"};
}

FileDialogRequest siteOpenDialog(const std::string& folder) {
  return {FileDialogKind::open,
          "Открыть объект",
          "Открыть",
          {{"Файлы объекта (*.vostrel, *.json)", {"*.vostrel", "*.json"}}, kEveryFile},
          folder,
          "",
          ""};
}

FileDialogRequest folderDialog(const std::string& start) {
  return {FileDialogKind::folder, std::string(kFolderDialogTitle), "Выбрать", {}, start, "", ""};
}

FileDialogRequest downloadDialog(const std::string& folder, const std::string& suggestedName) {
  const std::size_t dot = suggestedName.find_last_of('.');
  const std::string extension = dot == std::string::npos ? "" : suggestedName.substr(dot + 1);
  std::vector<FileFilter> filters;
  if (!extension.empty()) filters.push_back({"Файлы " + extension + " (*." + extension + ")", {"*." + extension}});
  filters.push_back(kEveryFile);
  return {FileDialogKind::save, "Сохранить файл", "Сохранить", std::move(filters),
          folder, suggestedName.empty() ? "download" : suggestedName, extension};
}

}  // namespace vostrel
