#include "core/library/sheet_import.h"

#include <new>
#include <unordered_map>
#include <unordered_set>

#include "core/library/sheet_columns.h"

namespace vostrel {

std::string sheetReadFailure(std::string_view reason) { return "Не удалось прочитать таблицу: " + std::string(reason); }

std::string sheetReaderFailure(std::string_view kind, std::string_view file) {
  if (kind == "unloaded") return "не загружен модуль чтения таблиц " + std::string(file);
  return "в файле " + std::string(file) + " нет модуля чтения таблиц";
}

std::string sheetReadingLine(std::string_view fileName) { return "Чтение таблицы «" + std::string(fileName) + "»…"; }

SheetRead readSheet(const SheetCells& cells) {
  const auto columns = findSheetColumns(cells);
  if (!columns) return {{}, std::string(SHEET_NO_HEADINGS)};
  return {sheetRows(cells, *columns), {}};
}

SheetRead readSheet(std::string_view cellsJson) {
  // The cells take several times the file's size once read; a schedule too
  // large for the memory the page's module may have is refused whole, as
  // nothing has changed yet.
  try {
    const auto cells = sheetCells(cellsJson);
    if (!cells) return {{}, sheetReadFailure("ячейки таблицы не прочитаны")};
    return readSheet(*cells);
  } catch (const std::bad_alloc&) {
    return {{}, sheetReadFailure("таблица слишком велика")};
  }
}

SheetPreview previewSheet(const std::vector<SheetRow>& rows, const std::vector<std::string>& libraryCodes) {
  const std::unordered_set<std::string_view> library(libraryCodes.begin(), libraryCodes.end());
  // The first row of the file that is added under each code.
  std::unordered_map<std::string_view, std::size_t> added;
  SheetPreview p;
  p.statuses.reserve(rows.size());
  for (const SheetRow& row : rows) {
    SheetStatus s;
    if (!row.device) {
      s.kind = SheetStatus::bad;
      ++p.bad;
    } else if (library.contains(row.code)) {
      s.kind = SheetStatus::inLibrary;
      ++p.inLibrary;
    } else if (const auto [at, first] = added.try_emplace(row.code, row.number); !first) {
      s.kind = SheetStatus::repeat;
      s.repeatOf = at->second;
      ++p.repeats;
    } else {
      ++p.add;
    }
    p.statuses.push_back(s);
  }
  return p;
}

std::string sheetCountsLine(const SheetPreview& p) {
  const auto n = [](std::size_t v) { return std::to_string(v); };
  return "Строк: " + n(p.statuses.size()) + " · добавить: " + n(p.add) + " · уже в библиотеке: " + n(p.inLibrary) +
         " · повторов в файле: " + n(p.repeats) + " · с ошибками: " + n(p.bad);
}

std::string sheetApplyButton(const SheetPreview& p) { return "Добавить (" + std::to_string(p.add) + ")"; }

std::string sheetStatusText(const SheetRow& row, const SheetStatus& status) {
  switch (status.kind) {
    case SheetStatus::add:
      return "добавить";
    case SheetStatus::inLibrary:
      return "уже в библиотеке";
    case SheetStatus::repeat:
      return "повтор строки " + std::to_string(status.repeatOf);
    case SheetStatus::bad:
      break;
  }
  return row.problems;
}

std::string_view sheetStatusClass(const SheetStatus& status) {
  switch (status.kind) {
    case SheetStatus::add:
      return "ok";
    case SheetStatus::inLibrary:
    case SheetStatus::repeat:
      return "dup";
    case SheetStatus::bad:
      break;
  }
  return "bad";
}

Edit importSheet(const Lists& now, const std::vector<SheetRow>& rows, const std::vector<std::string>& libraryCodes) {
  const SheetPreview p = previewSheet(rows, libraryCodes);
  if (p.add == 0) return refuse("Импортировано: 0");
  Edit e;
  Lists next = now;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (p.statuses[i].kind != SheetStatus::add) continue;
    const Device& d = *rows[i].device;
    Device rec;
    rec.set("id", next.newId());
    for (const auto& [key, value] : d.members()) rec.set(key, value);
    next.devices.push_back(std::move(rec));
  }
  e.next = std::move(next);
  e.toast = "Импортировано: " + std::to_string(p.add);
  return e;
}

}  // namespace vostrel
