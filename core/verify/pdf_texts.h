// What the user reads around the PDF documents (the report, the test sheet
// and the cause-and-effect matrix): their file names and titles, the lines
// every page carries, the word while one is made, and how its saving went.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vostrel {

// The three documents, as the page names them: "report", "tests", "ce".
// Any other kind is the report.

// "{siteFileBase} — отчёт.pdf", "… — лист проверки.pdf", "… — матрица.pdf".
std::string pdfFileName(std::string_view kind, std::string_view siteFileBase);

// The cause-and-effect matrix's title on paper (the report's and the test
// sheet's come with their content).
inline constexpr std::string_view PDF_CE_TITLE = "Матрица причин и следствий";

// The foot of every page: "стр. {page} из {pages}". The numbers come as
// texts, so that the page line can be handed over with markers in their
// place and filled in for each page as it is laid out.
std::string pdfPageLine(std::string_view page, std::string_view pages);

// The foot of every page of the test sheet, left of the page's number.
inline constexpr std::string_view PDF_CHECKED_BY = "Проверил: ________________";

// While a document is made: "Составляется PDF… {percent}%".
std::string pdfProgress(std::size_t percent);

// The columns of the matrix a page holds, when it takes more than one page
// across: "Следствия {first}–{last} из {count}".
// The numbers as texts, as the page line's.
std::string pdfEffectsPart(std::string_view first, std::string_view last, std::string_view count);

// Asked once a document is saved in the program.
inline constexpr std::string_view PDF_OPEN_QUESTION = "Открыть файл?";

// How making or saving a document ended: `kind` "failed" (it could not be
// made, `detail` the reason), "saved" (`detail` where), "refused" (the save
// failed, `detail` the reason), "offered" (a browser's download, `detail`
// the file's name), "unopened" (the saved file could not be opened,
// `detail` the reason). Empty for any other kind.
std::string pdfNotice(std::string_view kind, std::string_view detail);

}  // namespace vostrel
