// The rows of a schedule under its heading row, each checked as if it were
// typed into the device form: a spreadsheet is typed by hand.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/sheet_cells.h"
#include "core/library/sheet_columns.h"
#include "core/model/device.h"

namespace vostrel {

// One row that holds something. `device` (members `name`, `ppkp`, `shs`,
// `zone`, `addr`, `type`, brought to their widths, no `id`) when it passed
// the device check, and then `code` is its device code; otherwise
// `problems`, the check's problem texts joined by ", ".
struct SheetRow {
  std::size_t number = 0;  // in the file, counted from 1
  std::string name;        // trimmed
  std::string code;
  std::optional<Device> device;
  std::string problems;
};

// A type cell as the form's type: two digits as they are; a whole number
// below 100 as two digits ("5" is "05"); a label of the type table ("ИПР",
// "оповещатель", also the form's "входной модуль"), case and blanks aside,
// as its type. Anything else stays as it is, which the check refuses.
std::string sheetType(std::string_view cell);

// Every row after the heading row whose cells are not all empty, in file
// order. Each text is trimmed; a missing zone column gives the zone "00".
std::vector<SheetRow> sheetRows(const SheetCells& cells, const SheetColumns& columns);

}  // namespace vostrel
