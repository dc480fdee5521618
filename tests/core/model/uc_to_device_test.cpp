#include "core/model/uc_to_device.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

using Members = std::vector<Device::Member>;

Members record(const char* ppkp, const char* shs, const char* zone, const char* addr,
               const char* type, const char* name) {
  return {{"ppkp", ppkp}, {"shs", shs},   {"zone", zone},
          {"addr", addr}, {"type", type}, {"name", name}};
}

struct UcCase {
  const char* uc;
  std::optional<std::string_view> cc;
  Members want;
};

TEST(UcToDevice, Cases) {
  const UcCase cases[] = {
      // A panel code with and without its leading zero, and a name with blanks
      // around it.
      {"0120300101", "", record("01", "2", "03", "001", "01", "дымовой 001")},
      {"120300101", std::nullopt, record("01", "2", "03", "001", "01", "дымовой 001")},
      {"0120300101", " Датчик коридор 3эт ",
       record("01", "2", "03", "001", "01", "Датчик коридор 3эт")},
      // More than ten digits: the last ten.
      {"990120300205", std::nullopt, record("01", "2", "03", "002", "05", "оповещатель 002")},
      // Letters, "*" and "#" are removed; never a wildcard.
      {"01*203a00#1 01", std::nullopt, record("01", "2", "03", "001", "01", "дымовой 001")},
      {"01203***05", std::nullopt, record("00", "0", "01", "203", "05", "оповещатель 203")},
      {"", std::nullopt, record("00", "0", "00", "000", "00", "тип 00 000")},
      // Types without a label, and "07" which has one but no role.
      {"0120300508", std::nullopt, record("01", "2", "03", "005", "08", "тип 08 005")},
      {"0120300107", "", record("01", "2", "03", "001", "07", "вх. модуль 001")},
      {"0120300109", "", record("01", "2", "03", "001", "09", "модуль (выход) 001")},
      // A blank name names the device by label and address.
      {"0120300101", " \t\r\n", record("01", "2", "03", "001", "01", "дымовой 001")},
      {"0120300101", "\xC2\xA0\xE3\x80\x80",  // U+00A0, U+3000
       record("01", "2", "03", "001", "01", "дымовой 001")},
      // The name: trimmed at its ends only, otherwise as given.
      {"0120300101", "\xEF\xBB\xBF" "A  B\xE2\x80\xA8",  // U+FEFF ... U+2028
       record("01", "2", "03", "001", "01", "A  B")},
      {"0120300101", "0", record("01", "2", "03", "001", "01", "0")},
  };
  for (const UcCase& c : cases) {
    SCOPED_TRACE(c.uc);
    const Device d = ucToDevice(c.uc, c.cc);
    EXPECT_EQ(d.members(), c.want);
    EXPECT_FALSE(d.has("id"));
  }
}

}  // namespace
}  // namespace vostrel
