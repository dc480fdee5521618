// Reading the working-copy file at start-up: whatever it holds, a readable
// copy's texts come back the same from the file the program writes of
// them, whatever the quick reader gives the general JSON reader gives too,
// and checking its commit record never fails on any text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/state/stored_scan.h"
#include "core/state/working_copy.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vostrel::WorkingCopyFile read = vostrel::readWorkingCopyFile(text);
  if (read.readable) {
    const vostrel::WorkingCopyFile again = vostrel::readWorkingCopyFile(vostrel::workingCopyFileText(read.texts));
    require(again.readable && again.texts == read.texts);
  }
  if (const auto quick = vostrel::scanWorkingCopyFile(text, "vostrel-working-copy")) {
    const auto v = nlohmann::ordered_json::parse(text, nullptr, false);
    require(v.is_object() && v.value("format", nlohmann::ordered_json()) == "vostrel-working-copy" &&
            v.value("version", nlohmann::ordered_json()) == 1 && v.contains("texts") && v["texts"].is_object());
    std::map<std::string, std::string> general;
    for (const auto& [key, value] : v["texts"].items()) {
      require(value.is_string());
      general.emplace(key, value.get<std::string>());
    }
    require(general == *quick);
  }
  const vostrel::UnitCheck check = vostrel::checkUnit(std::string(text), {std::nullopt, std::string("0"), std::nullopt});
  require(check.legacy == false);
  (void)vostrel::readUnstoredMarker(std::string(text));
  return 0;
}
