// A device schedule handed over as a spreadsheet file: which reader its bytes
// go to (a workbook's cells, or a CSV's text), the text of a CSV, and which
// sheet of a workbook holds the schedule.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

enum class SheetFormat { workbook, text };

// What the bytes are: a workbook (a zip, as every .xlsx is), a text, or
// neither, with the reason told after "Не удалось прочитать таблицу: ".
struct SheetFile {
  std::optional<SheetFormat> format;
  std::string reason;
};

SheetFile sheetFile(std::string_view bytes);

// The text of a CSV as UTF-8: UTF-8 with or without its byte-order mark;
// UTF-16 when a byte-order mark says so (Excel's "Unicode text"); otherwise,
// when the bytes are not valid UTF-8, windows-1251, as a Russian Excel saves
// a CSV.
std::string sheetText(std::string_view bytes);

// The sheet that holds the schedule: the one named "Устройства" (case and
// blanks aside), else the first.
std::size_t sheetChoice(const std::vector<std::string>& names);

}  // namespace vostrel
