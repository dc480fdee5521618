/*
 * Checks the fixed tables that give a device type its label, colour and role, and the lookups over
 * them. Types are compared as exact text, so callers have to pad them first.
 */
#include "core/model/device_types.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

// One value per type states that it cannot be both sensor and output. Type 07 is in the label and
// colour tables yet has neither role.
enum class Role { kSensor, kOutput, kNeither };

struct TypeCase {
  const char* type;
  const char* label;  // nullptr: no label
  const char* color;  // nullptr: no colour
  Role role;
};

TEST(DeviceTypes, Table) {
  const TypeCase cases[] = {
      {"01", "дымовой", "#1e88e5", Role::kSensor},
      {"02", "тепловой", "#fb8c00", Role::kSensor},
      {"03", "ИПР", "#e53935", Role::kSensor},
      {"04", "гидрант", "#00897b", Role::kSensor},
      {"05", "оповещатель", "#8e24aa", Role::kOutput},
      {"06", "ретранслятор", "#757575", Role::kOutput},
      {"07", "вх. модуль", "#43a047", Role::kNeither},
      {"09", "модуль (выход)", "#5c6bc0", Role::kOutput},
      // In no table.
      {"08", nullptr, nullptr, Role::kNeither},
      {"00", nullptr, nullptr, Role::kNeither},
      {"1", nullptr, nullptr, Role::kNeither},  // not padded here
      {"010", nullptr, nullptr, Role::kNeither},
      {"", nullptr, nullptr, Role::kNeither},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    // The null check comes first because building a string_view or string from nullptr is
    // undefined.
    if (c.label) {
      EXPECT_EQ(typeLabel(c.type), std::optional<std::string_view>(c.label));
      EXPECT_EQ(labelOrFallback(c.type), c.label);
    } else {
      EXPECT_EQ(typeLabel(c.type), std::nullopt);
      // The fallback appends the type unchanged, so an empty type gives "тип " with its trailing
      // blank.
      EXPECT_EQ(labelOrFallback(c.type), std::string("тип ") + c.type);
    }
    if (c.color)
      EXPECT_EQ(typeColor(c.type), std::optional<std::string_view>(c.color));
    else
      EXPECT_EQ(typeColor(c.type), std::nullopt);
    EXPECT_EQ(isSensor(c.type), c.role == Role::kSensor);
    EXPECT_EQ(isSounder(c.type), c.role == Role::kOutput);
  }
}

TEST(DeviceTypes, TablesListTypesInTheOrderThePageShowsThem) {
  const char* order[] = {"01", "02", "03", "04", "05", "06", "07", "09"};
  // One index walks both tables and order, so a new type needs an entry in all three, at the same
  // position.
  for (std::size_t i = 0; i < TYPE_LABEL.size(); ++i) {
    EXPECT_EQ(TYPE_LABEL[i].first, order[i]);
    EXPECT_EQ(TYPE_COLOR[i].first, order[i]);
  }
  EXPECT_EQ(SENSOR_SET, (std::array<std::string_view, 4>{"01", "02", "03", "04"}));
  EXPECT_EQ(SOUNDER_SET, (std::array<std::string_view, 3>{"05", "06", "09"}));
}

}  // namespace
}  // namespace vostrel
