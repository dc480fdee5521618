#include "core/library/sheet_columns.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/library/sheet_fold.h"

namespace vostrel {
namespace {

enum Column { kName, kPpkp, kShs, kZone, kAddr, kType, kColumns };

struct Heading {
  std::string_view text;
  Column column;
};

constexpr std::array<Heading, 10> HEADINGS{{
    {"Имя", kName},
    {"Название", kName},
    {"Наименование", kName},
    {"ППКП", kPpkp},
    {"Панель", kPpkp},
    {"ШС", kShs},
    {"Шлейф", kShs},
    {"Зона", kZone},
    {"Адрес", kAddr},
    {"Тип", kType},
}};

std::optional<Column> columnOf(const std::string& folded) {
  static const auto FOLDED = [] {
    std::array<std::string, HEADINGS.size()> out;
    for (std::size_t i = 0; i < HEADINGS.size(); ++i) out[i] = foldForMatch(HEADINGS[i].text);
    return out;
  }();
  for (std::size_t i = 0; i < HEADINGS.size(); ++i)
    if (FOLDED[i] == folded) return HEADINGS[i].column;
  return std::nullopt;
}

}  // namespace

std::optional<SheetColumns> findSheetColumns(const SheetCells& cells) {
  const std::size_t rows = std::min(cells.size(), SHEET_HEADING_ROWS);
  for (std::size_t r = 0; r < rows; ++r) {
    std::array<std::optional<std::size_t>, kColumns> at;
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      const auto column = columnOf(foldForMatch(cells[r][c]));
      if (column && !at[*column]) at[*column] = c;
    }
    if (!at[kName] || !at[kPpkp] || !at[kShs] || !at[kAddr] || !at[kType]) continue;
    SheetColumns out;
    out.headingRow = r;
    out.name = *at[kName];
    out.ppkp = *at[kPpkp];
    out.shs = *at[kShs];
    out.addr = *at[kAddr];
    out.type = *at[kType];
    out.zone = at[kZone];
    return out;
  }
  return std::nullopt;
}

}  // namespace vostrel
