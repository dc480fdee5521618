#include "core/model/ensure_device.h"

#include <gtest/gtest.h>

#include "core/model/device_code.h"

namespace vostrel {
namespace {

using Members = std::vector<Device::Member>;

Members record(const char* id, const char* ppkp, const char* shs, const char* zone,
               const char* addr, const char* type, const char* name) {
  return {{"id", id},     {"ppkp", ppkp}, {"shs", shs},  {"zone", zone},
          {"addr", addr}, {"type", type}, {"name", name}};
}

struct MakeCase {
  const char* code;
  Members want;
};

TEST(EnsureDeviceForCode, MakesAndAppendsAMissingDevice) {
  const MakeCase cases[] = {
      // A zone's sounder group, a type without a label, every zone.
      {"01203***05", record("d7", "01", "2", "03", "*", "05", "зона 03 оповещатель")},
      {"0120300108", record("d7", "01", "2", "03", "001", "08", "тип 08 001")},
      {"012*****05", record("d7", "01", "2", "**", "*", "05", "зона ** оповещатель")},
      // Pieces are taken unchanged: "#", and "*" that is no whole wildcard.
      {"0#2#31##01", record("d7", "0#", "2", "#3", "1##", "01", "дымовой 1##")},
      {"01203**1**", record("d7", "01", "2", "03", "**1", "**", "тип ** **1")},
      // Cut as far as it goes rather than refused.
      {"01203", record("d7", "01", "2", "03", "", "", "тип  ")},
  };
  for (const MakeCase& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<Device> library = {Device{{"id", "d1"}, {"name", "другой"}}};
    std::uint64_t seq = 7;
    const Device& made = ensureDeviceForCode(c.code, library, seq);
    EXPECT_EQ(made.members(), c.want);
    EXPECT_EQ(seq, 8u);
    ASSERT_EQ(library.size(), 2u);
    EXPECT_EQ(&made, &library.back());
    // A full code comes back from the record, so the next call finds it.
    if (std::string_view(c.code).size() == 10) {
      EXPECT_EQ(devCode(made), c.code);
      EXPECT_EQ(&ensureDeviceForCode(c.code, library, seq), &library.back());
      EXPECT_EQ(library.size(), 2u);
      EXPECT_EQ(seq, 8u);
    }
  }
}

TEST(EnsureDeviceForCode, ReturnsTheFirstDeviceWithTheCode) {
  auto device = [](const char* id, const char* ppkp, const char* shs, const char* zone,
                   const char* addr, const char* type) {
    return Device{{"id", id},     {"name", id},   {"ppkp", ppkp}, {"shs", shs},
                  {"zone", zone}, {"addr", addr}, {"type", type}};
  };
  std::vector<Device> library = {
      device("d1", "01", "2", "03", "2", "01"),
      device("d2", "1", "2", "3", "1", "1"),  // code 0120300101, stored short
      device("d3", "01", "2", "03", "001", "01"),
  };
  const std::vector<Device> before = library;
  std::uint64_t seq = 4;
  // Two devices have the code: the first of them is returned.
  EXPECT_EQ(ensureDeviceForCode("0120300101", library, seq).get("id"), "d2");
  EXPECT_EQ(library, before);
  EXPECT_EQ(seq, 4u);
}

}  // namespace
}  // namespace vostrel
