// A file dropped on the window (or given to the program to open) is taken
// by what it holds: a site file is opened, an SQLite
// database is read as ControlConfig's, a JSON list is imported as devices,
// a file in which the FLASH.cfg scan finds devices or formulas is imported
// as the panel's configuration. A spreadsheet is known by its name alone
// (".xlsx" or ".csv", in any case): it is read as a device schedule, whose
// reader says what is wrong with a file that is none. Anything else is
// refused with one message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vostrel {

enum class DroppedKind { site, database, deviceList, panelConfig, sheet, stranger };

DroppedKind droppedKind(std::string_view bytes, std::string_view fileName = {});

// The largest file taken this way, as the program's window takes it (its
// shell reads no larger one): a site file or a device list is far smaller,
// and reading a larger one could take more memory than the page may have.
inline constexpr std::uint64_t DROPPED_FILE_LIMIT = 64u << 20;

// "Файл «{name}» не прочитан: он больше 64 МБ, а программа читает файлы не больше 64 МБ."
std::string tooLargeFileMessage(std::string_view fileName);

inline constexpr std::string_view STRANGER_FILE_MESSAGE =
    "Этот файл не подходит: ожидается файл объекта, FLASH.cfg, data.db, список устройств JSON или таблица "
    "Excel/CSV.";

}  // namespace vostrel
