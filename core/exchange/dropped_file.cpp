#include "core/exchange/dropped_file.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/exchange/cfg_scan.h"
#include "core/library/device_file_text.h"

namespace vostrel {

namespace {

constexpr std::string_view SQLITE_MAGIC{"SQLite format 3\0", 16};

bool endsWithFolded(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

}  // namespace

DroppedKind droppedKind(std::string_view bytes, std::string_view fileName) {
  if (endsWithFolded(fileName, ".xlsx") || endsWithFolded(fileName, ".csv")) return DroppedKind::sheet;
  if (bytes.starts_with(SQLITE_MAGIC)) return DroppedKind::database;
  // JSON as the device import reads it (a byte-order mark dropped, the same
  // decoding), so that what is taken as a list here is read as one there.
  if (const auto text = deviceFileText(bytes)) {
    const auto j = nlohmann::ordered_json::parse(std::string_view(*text), nullptr, /*allow_exceptions=*/false);
    // Any object is offered to the site reader, which says what is wrong
    // with one that is no site file.
    if (j.is_object()) return DroppedKind::site;
    if (j.is_array()) return DroppedKind::deviceList;
  }
  if (hasCfgDevice(bytes) || !parseCfgFormulas(bytes).empty()) return DroppedKind::panelConfig;
  return DroppedKind::stranger;
}

std::string tooLargeFileMessage(std::string_view fileName) {
  const std::string mb = std::to_string(DROPPED_FILE_LIMIT >> 20);
  return "Файл «" + std::string(fileName) + "» не прочитан: он больше " + mb + " МБ, а программа читает файлы не больше " +
         mb + " МБ.";
}

}  // namespace vostrel
