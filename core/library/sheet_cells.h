// The cells of a spreadsheet as its reader gives them: rows of cells, each
// a text, a number, a truth value or nothing, handed over as one JSON text
// ([[cell, …], …]) so that a schedule of thousands of rows crosses into the
// core in one piece.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// Each cell as a text: a text as it is, a number as JavaScript writes it
// ("1", "7.5"), true and false as "true" and "false", an empty cell (null)
// as "". Nothing when the JSON is not a list of lists.
using SheetCells = std::vector<std::vector<std::string>>;

std::optional<SheetCells> sheetCells(std::string_view json);

}  // namespace vostrel
