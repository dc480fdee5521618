// Where a schedule's columns are: found by their headings, in the first row
// among the first 20 that names at least the name, panel, loop, address and
// type columns. Other columns are passed over; the zone's may be absent.
#pragma once

#include <cstddef>
#include <optional>

#include "core/library/sheet_cells.h"

namespace vostrel {

inline constexpr std::size_t SHEET_HEADING_ROWS = 20;

// Positions of the columns in a row, and the heading row's own position
// (each counted from 0). A heading that stands twice names its first column.
struct SheetColumns {
  std::size_t headingRow = 0;
  std::size_t name = 0, ppkp = 0, shs = 0, addr = 0, type = 0;
  std::optional<std::size_t> zone;
};

// Headings, with case, blanks and "ё"/"е" set aside: name "Имя",
// "Название", "Наименование"; panel "ППКП", "Панель"; loop "ШС", "Шлейф";
// zone "Зона"; address "Адрес"; type "Тип".
std::optional<SheetColumns> findSheetColumns(const SheetCells& cells);

}  // namespace vostrel
