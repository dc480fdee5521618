#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vostrel {

// The device type table, in the order the page lists them. Type "07" has a
// label and a colour but is in neither set; "08" and every other type are in
// no table.
using TypeEntry = std::pair<std::string_view, std::string_view>;

inline constexpr std::array<TypeEntry, 8> TYPE_LABEL{{
    {"01", "дымовой"},
    {"02", "тепловой"},
    {"03", "ИПР"},
    {"04", "гидрант"},
    {"05", "оповещатель"},
    {"06", "ретранслятор"},
    {"07", "вх. модуль"},
    {"09", "модуль (выход)"},
}};

inline constexpr std::array<TypeEntry, 8> TYPE_COLOR{{
    {"01", "#1e88e5"},
    {"02", "#fb8c00"},
    {"03", "#e53935"},
    {"04", "#00897b"},
    {"05", "#8e24aa"},
    {"06", "#757575"},
    {"07", "#43a047"},
    {"09", "#5c6bc0"},
}};

// Sensor types: the devices that belong on the trigger side of a formula.
inline constexpr std::array<std::string_view, 4> SENSOR_SET{{"01", "02", "03", "04"}};
// Output types: the devices that belong on the action side.
inline constexpr std::array<std::string_view, 3> SOUNDER_SET{{"05", "06", "09"}};

// Lookups take the type text exactly as it stands: "1" is not "01".
std::optional<std::string_view> typeLabel(std::string_view type);
std::optional<std::string_view> typeColor(std::string_view type);
bool isSensor(std::string_view type);
bool isSounder(std::string_view type);

// The label, or "тип {type}" for a type without one.
std::string labelOrFallback(std::string_view type);

}  // namespace vostrel
