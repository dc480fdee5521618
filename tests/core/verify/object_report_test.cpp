#include "core/verify/object_report.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

TEST(ObjectReport, EmptySiteHasTheTitleAndBothHeadingsWithZero) {
  const ObjectReport r = objectReport({}, {});
  EXPECT_EQ(r.title, "Отчёт по объекту — Dahua АПС");
  EXPECT_EQ(r.devicesHeading, "Устройства (0)");
  EXPECT_EQ(r.formulasHeading, "Формулы связей (0)");
  EXPECT_TRUE(r.devices.empty());
  EXPECT_TRUE(r.formulas.empty());
}

// The second device's address is a single star, which its code widens to three: 01204***05. The
// first action term has the same code, and so it is told by this device's name.
TEST(ObjectReport, RowsAndFormulasInListOrder) {
  const std::vector<Device> library = {
      Device{{"name", "Датчик <коридор> & склад"},
             {"ppkp", "01"},
             {"shs", "2"},
             {"zone", "03"},
             {"addr", "001"},
             {"type", "01"}},
      Device{
          {"name", "зона 04 оповещатель"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "04"}, {"addr", "*"}, {"type", "05"}},
      Device{{"name", "тип 08 002"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "04"}, {"addr", "002"}, {"type", "08"}},
  };
  // The last term ends in 000A: 00 switches off and hexadecimal 0A is 10 s, hence "(выкл) +10с".
  // The + between the two actions is told as ИЛИ.
  const std::string f = "01203001010100=01204***050100+0120400208000A";
  // The same formula stands first and last: repeats are kept, counted and told again.
  const ObjectReport r = objectReport(library, {f, "a<b", f});
  EXPECT_EQ(r.devicesHeading, "Устройства (3)");
  EXPECT_EQ(r.columns, (std::vector<std::string>{"#", "Имя", "Код", "Зона", "Тип"}));
  ASSERT_EQ(r.devices.size(), 3u);
  auto row = [](const ReportDevice& d) { return std::vector<std::string>{d.number, d.name, d.code, d.zone, d.type}; };
  EXPECT_EQ(row(r.devices[0]),
            (std::vector<std::string>{"1", "Датчик <коридор> & склад", "0120300101", "03", "дымовой"}));
  EXPECT_EQ(row(r.devices[1]),
            (std::vector<std::string>{"2", "зона 04 оповещатель", "01204***05", "04", "оповещатель"}));
  EXPECT_EQ(row(r.devices[2]), (std::vector<std::string>{"3", "тип 08 002", "0120400208", "04", "08"}))
      << "a type without a label shows as its code";
  EXPECT_EQ(r.formulasHeading, "Формулы связей (3)");
  ASSERT_EQ(r.formulas.size(), 3u);
  EXPECT_EQ(r.formulas[0].text, f);
  EXPECT_EQ(r.formulas[0].words,
            "Датчик <коридор> & склад → зона 04 "
            "оповещатель ИЛИ тип 08 002 (выкл) +10с");
  EXPECT_EQ(r.formulas[1].text, "a<b");
  EXPECT_EQ(r.formulas[1].words, "неверная запись формулы") << "a malformed formula is marked, not read";
  EXPECT_EQ(r.formulas[2].words, r.formulas[0].words);
}

TEST(ObjectReport, TheSiteLineNamesTheSiteAndTheDay) {
  EXPECT_EQ(reportSiteLine("Школа <5>", "14.12.2026"), "Объект: Школа <5> · напечатано 14.12.2026")
      << "the page escapes the line, not core";
  EXPECT_EQ(reportSiteLine("Без названия", "01.01.2027"), "Объект: Без названия · напечатано 01.01.2027");
}

}  // namespace
}  // namespace vostrel
