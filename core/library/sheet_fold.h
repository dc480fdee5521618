// A spreadsheet is typed by hand: its headings and type labels are matched
// with case, blanks and "ё"/"е" set aside.
#pragma once

#include <string>
#include <string_view>

namespace vostrel {

// The text in lower case (as lowerCase has it), without white space,
// with "ё" written "е": "  Наимено вание " and "наименование" fold alike,
// so do "ИПР" and "ипр". Bytes that are not UTF-8 stay as they are.
std::string foldForMatch(std::string_view text);

}  // namespace vostrel
