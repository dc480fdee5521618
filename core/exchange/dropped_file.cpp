#include "core/exchange/dropped_file.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/exchange/cfg_scan.h"
#include "core/library/device_file_text.h"

namespace vostrel {

namespace {

constexpr std::string_view SQLITE_MAGIC{"SQLite format 3\0", 16};

}  // namespace

DroppedKind droppedKind(std::string_view bytes) {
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
