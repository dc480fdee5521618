#include "core/model/describe_formula.h"

#include <gtest/gtest.h>

#include "core/model/well_formed.h"
#include "tests/core/device_fixture.h"
#include "tests/core/model/malformed_formulas.h"

namespace vostrel {
namespace {

struct DescribeCase {
  const char* f;
  const char* want;
};

TEST(DescribeFormula, WithEmptyLibrary) {
  const DescribeCase cases[] = {
      // Two detectors of zone 3 on loop 2 starting a sounder after 30 s; a
      // whole-zone pair switched off after 10 s.
      {"01203001010100x01203002020100=0120300305011E",
       "дымовой зона 03 адр 001 И тепловой зона 03 адр 002 → оповещатель зона 03 адр 003 +30с"},
      {"01203***010100=01203***05000A",
       "дымовой зона 03 адр ∗∗∗ → оповещатель зона 03 адр ∗∗∗ (выкл) +10с"},
      // Deactivate without delay; the longest delay; "+" read "ИЛИ".
      {"01203001010100+01203003030100=01203003050000+012030040601FF",
       "дымовой зона 03 адр 001 ИЛИ ИПР зона 03 адр 003 → оповещатель зона 03 адр 003 (выкл) ИЛИ "
       "ретранслятор зона 03 адр 004 +255с"},
      // Types without a label; zone wildcard; "#" kept.
      {"012**001080100=0120#009070100", "тип 08 зона ∗∗ адр 001 → вх. модуль зона 0# адр 009"},
      {"01203001**0100=01203001**0100", "тип ∗∗ зона 03 адр 001 → тип ∗∗ зона 03 адр 001"},
      // Only "00" turns off: other action codes are told as switching on.
      {"01203001010100=01203003050200", "дымовой зона 03 адр 001 → оповещатель зона 03 адр 003"},
      {"01203001010100=0120300305*000", "дымовой зона 03 адр 001 → оповещатель зона 03 адр 003"},
      // The delay is read from the leading hexadecimal digits of the byte.
      {"01203001010100=0120300305015#",
       "дымовой зона 03 адр 001 → оповещатель зона 03 адр 003 +5с"},
      {"01203001010100=012030030501#5", "дымовой зона 03 адр 001 → оповещатель зона 03 адр 003"},
      {"01203001010100=012030030500*F",
       "дымовой зона 03 адр 001 → оповещатель зона 03 адр 003 (выкл)"},
      // Trigger suffixes carry no delay to tell.
      {"0120300101011E=01203003050100", "дымовой зона 03 адр 001 → оповещатель зона 03 адр 003"},
  };
  for (const DescribeCase& c : cases) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(describeFormula(c.f, {}), c.want);
  }
}

// Text that is not well formed is told as such, never as what a lenient
// reading makes of part of it, whatever the library holds.
TEST(DescribeFormula, MalformedTextIsToldAsMalformed) {
  const std::vector<Device> library = {dev("Датчик", "03", "001", "01", {.id = "d1"})};
  for (const test::MalformedCase& c : test::MALFORMED) {
    EXPECT_EQ(describeFormula(c.text, {}), MALFORMED_FORMULA) << c.what;
    EXPECT_EQ(describeFormula(c.text, DeviceNames(library)), MALFORMED_FORMULA) << c.what;
  }
  EXPECT_EQ(describeFormula(test::WELL_FORMED_X, {}),
            "дымовой зона 03 адр 001 И тепловой зона 03 адр 002 → оповещатель зона 03 адр 003 +30с");
}

TEST(DescribeFormula, NamesFromLibrary) {
  const std::vector<Device> library = {
      dev("Датчик коридор 3эт", "03", "1", "01", {.id = "d1"}),  // code 0120300101
      dev("Дубликат", "03", "001", "01", {.id = "d2"}),          // the same code again
      dev("Сирена <все> & *", "03", "*", "05", {.id = "d3"}),    // code 01203***05
  };
  EXPECT_EQ(describeFormula("01203001010100x01203002020100=0120300305011E", library),
            "Датчик коридор 3эт И тепловой зона 03 адр 002 → оповещатель зона 03 адр 003 +30с");
  // A name is plain text as the user wrote it: no escaping, no "∗".
  EXPECT_EQ(describeFormula("01203001010100=01203***050000", library),
            "Датчик коридор 3эт → Сирена <все> & * (выкл)");
  // Codes are compared exactly, not by prefix or padding.
  EXPECT_EQ(describeCode("0120300102", library), "тепловой зона 03 адр 001");
}

// Names looked up for the formulas on screen alone tell them as the whole
// library's names do: the first device of a code, and a code no device has
// by its pieces; a later look-up adds the codes of other formulas.
TEST(DescribeFormula, NamesLookedUpForSomeFormulasTellThemAsTheLibraryDoes) {
  const std::vector<Device> library = {
      dev("Первый", "03", "001", "01", {.id = "d1"}),
      dev("Второй с тем же кодом", "03", "001", "01", {.id = "d2"}),
      dev("Сирена", "03", "003", "05", {.id = "d3"}),
  };
  const std::vector<std::string> shown = {"01203001010100=01203009050100", "not a formula"};
  DeviceNames names(std::vector<Device>{});
  names.lookUp(library, shown);
  const DeviceNames whole(library);
  for (const std::string& f : shown) EXPECT_EQ(describeFormula(f, names), describeFormula(f, whole)) << f;
  EXPECT_EQ(describeFormula(shown[0], names), "Первый → оповещатель зона 03 адр 009");
  EXPECT_EQ(names.find("0120300305"), nullptr) << "a device no shown formula names is not looked up";
  const std::vector<std::string> later = {"01203001010100=01203003050100"};
  names.lookUp(library, later);
  EXPECT_EQ(describeFormula(later[0], names), "Первый → Сирена");
}

TEST(DescribeCode, ShortCodesTellWhatTheyHave) {
  EXPECT_EQ(describeCode("01203", {}), "тип  зона 03 адр ");
  EXPECT_EQ(describeCode("", {}), "тип  зона  адр ");
  EXPECT_EQ(describeCode("0120300105", {}), "оповещатель зона 03 адр 001");
}

}  // namespace
}  // namespace vostrel
