/*
 * Answers questions about a type by walking small constant tables from the front. A type that is
 * in no table is an ordinary result, not an error: lookups give nothing and set tests give false.
 */
#include "core/model/device_types.h"

#include <algorithm>

namespace vostrel {
namespace {

// The returned view points into a constant table's literal, so it stays valid for the whole run.
template <std::size_t N>
std::optional<std::string_view> lookUp(const std::array<TypeEntry, N>& table,
                                       std::string_view type) {
  for (const TypeEntry& e : table)
    if (e.first == type) return e.second;
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> typeLabel(std::string_view type) {
  return lookUp(TYPE_LABEL, type);
}

std::optional<std::string_view> typeColor(std::string_view type) {
  return lookUp(TYPE_COLOR, type);
}

bool isSensor(std::string_view type) {
  return std::find(SENSOR_SET.begin(), SENSOR_SET.end(), type) != SENSOR_SET.end();
}

bool isSounder(std::string_view type) {
  return std::find(SOUNDER_SET.begin(), SOUNDER_SET.end(), type) != SOUNDER_SET.end();
}

// "01" gives "дымовой", "08" gives "тип 08".
std::string labelOrFallback(std::string_view type) {
  if (auto label = typeLabel(type)) return std::string(*label);
  return "тип " + std::string(type);
}

}  // namespace vostrel
