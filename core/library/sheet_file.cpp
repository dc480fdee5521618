#include "core/library/sheet_file.h"

#include "core/exchange/windows_1251.h"
#include "core/library/sheet_fold.h"
#include "core/model/utf8.h"
#include "core/state/json_text.h"

namespace vostrel {
namespace {

constexpr std::string_view ZIP_MAGIC{"PK\x03\x04", 4};
// The compound file of Excel 97-2003 (.xls), which no reader here takes.
constexpr std::string_view OLD_BOOK_MAGIC{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::string_view UTF8_BOM{"\xEF\xBB\xBF", 3};
constexpr std::string_view UTF16LE_BOM{"\xFF\xFE", 2};
constexpr std::string_view UTF16BE_BOM{"\xFE\xFF", 2};

std::string utf16Text(std::string_view bytes, bool little) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return little ? (char32_t{b} << 8 | a) : (char32_t{a} << 8 | b);
  };
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A lone surrogate, or an odd byte at the end, stands for U+FFFD.
    appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  if (bytes.size() % 2 != 0) appendUtf8(out, 0xFFFD);
  return out;
}

bool utf16(std::string_view bytes) { return bytes.starts_with(UTF16LE_BOM) || bytes.starts_with(UTF16BE_BOM); }

}  // namespace

SheetFile sheetFile(std::string_view bytes) {
  if (bytes.starts_with(ZIP_MAGIC)) return {SheetFormat::workbook, {}};
  if (bytes.starts_with(OLD_BOOK_MAGIC))
    return {std::nullopt, "это книга Excel 97–2003 (.xls); сохраните её как книгу Excel (.xlsx) или как CSV"};
  if (bytes.empty()) return {std::nullopt, "файл пуст"};
  // A text has no NUL byte (but UTF-16, which says so by its mark); a
  // picture or an archive has them early on.
  if (!utf16(bytes) && bytes.find('\0') != std::string_view::npos)
    return {std::nullopt, "это не книга Excel (.xlsx) и не текст CSV"};
  return {SheetFormat::text, {}};
}

std::string sheetText(std::string_view bytes) {
  if (bytes.starts_with(UTF16LE_BOM)) return utf16Text(bytes, true);
  if (bytes.starts_with(UTF16BE_BOM)) return utf16Text(bytes, false);
  if (bytes.starts_with(UTF8_BOM)) bytes.remove_prefix(UTF8_BOM.size());
  if (isValidUtf8(bytes)) return std::string(bytes);
  return decodeWindows1251(bytes);
}

std::size_t sheetChoice(const std::vector<std::string>& names) {
  const std::string wanted = foldForMatch("Устройства");
  for (std::size_t i = 0; i < names.size(); ++i)
    if (foldForMatch(names[i]) == wanted) return i;
  return 0;
}

}  // namespace vostrel
