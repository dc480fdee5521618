// A file dropped on the window (or given to the program to open) is taken
// by what it holds, whatever its name: a site file is opened, an SQLite
// database is read as ControlConfig's, a JSON list is imported as devices,
// a file in which the FLASH.cfg scan finds devices or formulas is imported
// as the panel's configuration. Anything else is refused with one message.
#pragma once

#include <string_view>

namespace vostrel {

enum class DroppedKind { site, database, deviceList, panelConfig, stranger };

DroppedKind droppedKind(std::string_view bytes);

inline constexpr std::string_view STRANGER_FILE_MESSAGE =
    "Этот файл не подходит: ожидается файл объекта, FLASH.cfg, data.db или список устройств JSON.";

}  // namespace vostrel
