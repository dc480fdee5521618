// A device schedule read from a spreadsheet: what the preview shows of it
// before anything changes, and the one step that appends its new devices.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/sheet_cells.h"
#include "core/library/sheet_rows.h"
#include "core/state/lists.h"
#include "core/state/outcome.h"

namespace vostrel {

inline constexpr std::string_view SHEET_NO_HEADINGS =
    "В файле не найдена строка заголовков. Нужны столбцы: Имя, ППКП, ШС, Адрес, Тип (и Зона).";

// "Не удалось прочитать таблицу: {reason}".
std::string sheetReadFailure(std::string_view reason);

// Why the reader's own script is not there: "unloaded" (it did not load)
// gives "не загружен модуль чтения таблиц {file}", anything else (it loaded
// without the reader) "в файле {file} нет модуля чтения таблиц".
std::string sheetReaderFailure(std::string_view kind, std::string_view file);

// "Чтение таблицы «{fileName}»…", shown while the file is read.
std::string sheetReadingLine(std::string_view fileName);

// The schedule's rows, or the refusal to show when there are none to show
// (no heading row; cells that are not a list of lists; cells too many for
// the memory there is).
struct SheetRead {
  std::vector<SheetRow> rows;
  std::string refusal;
};

SheetRead readSheet(const SheetCells& cells);
SheetRead readSheet(std::string_view cellsJson);

// A row's fate against the library as it is now: added; not added, as a
// device with its code is in the library, or an earlier row of the file has
// it (`repeatOf`, that row's number); or refused by the device check.
struct SheetStatus {
  enum Kind { add, inLibrary, repeat, bad } kind = add;
  std::size_t repeatOf = 0;
};

struct SheetPreview {
  std::vector<SheetStatus> statuses;  // one per row
  std::size_t add = 0, inLibrary = 0, repeats = 0, bad = 0;
};

// `libraryCodes`: each device's code, in library order.
SheetPreview previewSheet(const std::vector<SheetRow>& rows, const std::vector<std::string>& libraryCodes);

// "Строк: {n} · добавить: {a} · уже в библиотеке: {e} · повторов в файле: {r} · с ошибками: {b}"
std::string sheetCountsLine(const SheetPreview& p);
// "Добавить ({a})"
std::string sheetApplyButton(const SheetPreview& p);
// "добавить", "уже в библиотеке", "повтор строки {k}", or the row's problems.
std::string sheetStatusText(const SheetRow& row, const SheetStatus& status);
// The status's style class: "ok", "dup" or "bad".
std::string_view sheetStatusClass(const SheetStatus& status);

// "Добавить": the rows marked "добавить" against the library as it is now
// appended in file order, each with a new identifier (members `id`, `name`,
// `ppkp`, `shs`, `zone`, `addr`, `type`), in one step; "Импортировано: {a}".
// Nothing to add changes nothing.
Edit importSheet(const Lists& now, const std::vector<SheetRow>& rows, const std::vector<std::string>& libraryCodes);

}  // namespace vostrel
