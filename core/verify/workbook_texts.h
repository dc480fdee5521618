// What the user reads around the cause-and-effect workbook: its file name,
// the word while it is made, and how its saving went.
#pragma once

#include <string>
#include <string_view>

namespace vostrel {

inline constexpr std::string_view WORKBOOK_MAKING = "Составляется книга Excel…";
inline constexpr std::string_view WORKBOOK_MATRIX_SHEET = "Причины и следствия";
inline constexpr std::string_view WORKBOOK_FORMULAS_SHEET = "Формулы";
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
