// What the user reads in and around the cause-and-effect workbook: its file
// name, its sheets, the lines heading the matrix and every printed page, the
// legend, the word while it is made, and how its saving went.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vostrel {

inline constexpr std::string_view WORKBOOK_MAKING = "Составляется книга Excel…";
inline constexpr std::string_view WORKBOOK_MATRIX_SHEET = "Причины и следствия";
inline constexpr std::string_view WORKBOOK_FORMULAS_SHEET = "Формулы";
inline constexpr std::string_view WORKBOOK_LEGEND_SHEET = "Обозначения";
// The lines above the matrix, besides the site, its revision and the date.
inline constexpr std::string_view WORKBOOK_CE_TITLE = "Матрица причин и следствий";
inline constexpr std::string_view WORKBOOK_CE_CAPTION = "Причины — строки, следствия — столбцы";
// "Дата: 14.12.2026", the day the workbook is made.
std::string workbookDateLine(std::string_view date);
// What a cell of the matrix says, sign by sign, under the legend's heads.
inline constexpr std::string_view WORKBOOK_LEGEND_HEADS[] = {"Обозначение", "Значение"};
inline constexpr std::pair<std::string_view, std::string_view> WORKBOOK_LEGEND[] = {
    {"Строка", "причина: устройство или группа устройств, чья тревога запускает формулу"},
    {"Столбец", "следствие: устройство или группа устройств, которыми управляет формула"},
    {"вкл", "включить следствие"},
    {"выкл", "выключить следствие"},
    {"10 с", "через столько секунд после тревоги; без числа — сразу"},
    {"ф.12", "номер формулы на листе «Формулы»"},
    {"И", "только когда в тревоге все причины формулы вместе; без «И» — любая из них"},
    {";", "в клетке несколько формул, каждая своей записью"},
    {"*", "в коде: любой адрес (***) или любая зона (**) — группа устройств"},
    {"неверная запись", "на листе «Формулы»: формула записана с ошибкой и в матрицу не входит"},
};
// A text as a cell holds it: without the characters a workbook cannot
// carry (the controls but tab and line breaks, U+FFFE, U+FFFF), cut short
// with "…" where it would pass the 32,767 characters a spreadsheet takes in
// a cell, so that no text of the site makes a workbook it refuses.
std::string workbookCell(std::string_view text);
// Every printed page: the site at the left of its head and the revision at
// the right, in the workbook's codes ("&" doubled so that it prints as
// itself; the site cut short with "…" where the head would pass the 255
// characters a spreadsheet takes; what a cell cannot carry left out);
// "стр. {n} из {N}" in the middle of its foot.
std::string workbookPageHeader(std::string_view site, std::string_view revision);
inline constexpr std::string_view WORKBOOK_PAGE_FOOTER = "&Cстр. &P из &N";
// The head of the matrix sheet's column of cause codes; the formulas
// sheet's heads; the remark on a formula that is not well formed.
inline constexpr std::string_view WORKBOOK_CODE_HEAD = "Код";
inline constexpr std::string_view WORKBOOK_FORMULA_HEADS[] = {"№", "Формула", "Описание", "Замечание"};
inline constexpr std::string_view WORKBOOK_MALFORMED = "неверная запись";

// `siteFileBase`: the site's name as a file name takes it.
std::string workbookFileName(std::string_view siteFileBase);

// How making or saving the workbook ended: `kind` "failed" (it could not be
// made, `detail` the reason), "saved" (`detail` where), "refused" (the save
// failed, `detail` the reason), "offered" (a browser's download, `detail`
// the file's name). Empty for any other kind.
std::string workbookNotice(std::string_view kind, std::string_view detail);

// Why the workbook writer, a script of its own in file `file`, is not there:
// `kind` "unloaded" (the file did not load) or "missing" (it loaded without
// the writer in it).
std::string workbookWriterFailure(std::string_view kind, std::string_view file);

}  // namespace vostrel
