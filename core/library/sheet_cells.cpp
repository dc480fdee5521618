#include "core/library/sheet_cells.h"

#include <nlohmann/json.hpp>

#include "core/library/js_text_form.h"

namespace vostrel {

std::optional<SheetCells> sheetCells(std::string_view json) {
  using Json = nlohmann::ordered_json;
  const Json rows = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!rows.is_array()) return std::nullopt;
  SheetCells out;
  out.reserve(rows.size());
  for (const Json& row : rows) {
    if (!row.is_array()) return std::nullopt;
    std::vector<std::string>& cells = out.emplace_back();
    cells.reserve(row.size());
    for (const Json& cell : row) cells.push_back(cell.is_null() ? std::string() : jsTextForm(cell));
  }
  return out;
}

}  // namespace vostrel
