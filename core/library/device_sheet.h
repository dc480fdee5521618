// The device library as a spreadsheet: one sheet "Устройства", a heading
// row and one row per device in library order, every cell a text as the
// record holds it (panel "01" stays "01"), so that the designer's own
// schedule and this one read alike and the file reads back into a library.
// What the user reads around it: its file's name and how saving it went.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

inline constexpr std::string_view DEVICE_SHEET_NAME = "Устройства";
inline constexpr std::string_view DEVICE_SHEET_HEADS[] = {"Имя", "ППКП",           "ШС", "Зона", "Адрес",
                                                          "Тип", "Тип (название)", "Код"};

// The heading row, then per device its name, panel, loop, zone, address,
// type, the type's name ("" for a type without one) and its device code.
// Nothing for an empty library: there is nothing to export.
std::optional<std::vector<std::vector<std::string>>> deviceSheetRows(const std::vector<Device>& devices);

// `siteFileBase`: the site's name as a file name takes it.
std::string deviceSheetFileName(std::string_view siteFileBase);

// How making or saving the file ended: `kind` "failed" (`detail` why it
// could not be made), "saved" (`detail` where), "refused" (the save failed,
// `detail` why), "offered" (a browser's download, `detail` the file's
// name). Empty for any other kind.
std::string deviceSheetNotice(std::string_view kind, std::string_view detail);

}  // namespace vostrel
