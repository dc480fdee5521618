// The device list file: the library written as indented JSON, and read back
// by appending every usable record of a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "core/state/lists.h"
#include "core/state/outcome.h"

namespace vostrel {

inline constexpr const char* DEVICE_FILE_NAME = "dahua_устройства.json";

// The count when no element could be taken, with what a record needs.
inline constexpr std::string_view NOTHING_IMPORTED =
    "Импортировано: 0 — в файле нет записей устройств: нужны name, ppkp и type";

// The file's text: a JSON array indented by two spaces per level, non-ASCII
// letters as they are, records in library order, each with its members in
// its own order; no line break after the closing bracket. An empty library
// gives nothing (which the export tells as LIST_EMPTY).
std::optional<std::string> exportDevices(const std::vector<Device>& devices);

// What the import tells of a file: "Импортировано: {taken}", with
// " · пропущено записей: {passed} (нужны name, ppkp и type)" when elements
// were passed over; NOTHING_IMPORTED when none was taken; and, for a file
// that is not UTF-8, " · файл не в кодировке UTF-8: буквы, записанные иначе, показаны
// знаком «\uFFFD»" after either, as its names then hold U+FFFD where it had
// other letters.
std::string importToast(std::size_t taken, std::size_t passed, bool utf8);

// `importDevices`: the file's bytes, read as the web view reads a file
// (device_file_text.h). Text
// that is no JSON, or JSON that is no array, is refused with "Не удалось
// прочитать файл". Otherwise every element that is an object with a `name`
// and a `type` that are not empty and a `ppkp` that is not null becomes a
// new record (members `id`, `name`, `ppkp`, `shs`, `zone`, `addr`, `type`);
// other elements are passed over. One undo step, also when nothing was
// taken; told by `importToast`. A file that takes more memory to read than
// the module can have is refused as unreadable too.
Edit importDevices(const Lists& now, std::string_view bytes);

}  // namespace vostrel
