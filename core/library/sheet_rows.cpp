#include "core/library/sheet_rows.h"

#include <algorithm>
#include <array>

#include "core/library/sheet_fold.h"
#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/join.h"
#include "core/model/pad.h"
#include "core/model/trim.h"
#include "core/model/valid_dev.h"

namespace vostrel {
namespace {

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The labels a schedule may give a type by, folded: the type table's, and
// the device form's own text for "07".
const std::vector<std::pair<std::string, std::string_view>>& typeNames() {
  static const auto NAMES = [] {
    std::vector<std::pair<std::string, std::string_view>> out;
    for (const auto& [type, label] : TYPE_LABEL) out.emplace_back(foldForMatch(label), type);
    out.emplace_back(foldForMatch("входной модуль"), "07");
    return out;
  }();
  return NAMES;
}

std::string_view cellAt(const std::vector<std::string>& row, std::size_t column) {
  return column < row.size() ? trim(row[column]) : std::string_view();
}

}  // namespace

std::string sheetType(std::string_view cell) {
  const std::string_view t = trim(cell);
  if (digits(t)) {
    const std::size_t first = std::min(t.find_first_not_of('0'), t.size());
    const std::string_view value = t.substr(first);
    return value.size() <= 2 ? pad(value, 2) : std::string(t);
  }
  const std::string folded = foldForMatch(t);
  for (const auto& [name, type] : typeNames())
    if (name == folded) return std::string(type);
  return std::string(t);
}

std::vector<SheetRow> sheetRows(const SheetCells& cells, const SheetColumns& columns) {
  std::vector<SheetRow> out;
  for (std::size_t r = columns.headingRow + 1; r < cells.size(); ++r) {
    const std::vector<std::string>& row = cells[r];
    if (std::all_of(row.begin(), row.end(), [](const std::string& c) { return trim(c).empty(); })) continue;
    SheetRow s;
    s.number = r + 1;
    s.name = std::string(cellAt(row, columns.name));
    Device d{{"name", s.name},
             {"ppkp", std::string(cellAt(row, columns.ppkp))},
             {"shs", std::string(cellAt(row, columns.shs))},
             {"zone", columns.zone ? std::string(cellAt(row, *columns.zone)) : std::string("00")},
             {"addr", std::string(cellAt(row, columns.addr))},
             {"type", sheetType(cellAt(row, columns.type))}};
    if (const auto problems = validDev(d); !problems.empty()) {
      s.problems = join(problems, ", ");
    } else {
      d.set("ppkp", pad(d.get("ppkp"), 2));
      d.set("shs", pad(d.get("shs"), 1));
      d.set("zone", pad(d.get("zone"), 2));
      if (d.get("addr") != "*") d.set("addr", pad(d.get("addr"), 3));
      s.code = devCode(d);
      s.device = std::move(d);
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace vostrel
