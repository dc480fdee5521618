#include "core/verify/report_summary.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Device device(const char* panel, const char* loop, const char* zone, const char* addr, const char* type) {
  return Device{{"name", "д"}, {"ppkp", panel}, {"shs", loop}, {"zone", zone}, {"addr", addr}, {"type", type}};
}

TEST(ReportSummary, AnEmptySiteCountsNothingAndFindsNothing) {
  const ReportSummary s = reportSummary({}, {});
  EXPECT_EQ(s.heading, "Сводка");
  EXPECT_EQ(s.devices.columns, (std::vector<std::string>{"Панель", "Шлейф", "Устройств"}));
  EXPECT_EQ(s.formulas.columns, (std::vector<std::string>{"Панель", "Формул"}));
  EXPECT_TRUE(s.devices.rows.empty());
  EXPECT_TRUE(s.formulas.rows.empty());
  EXPECT_EQ(s.malformed, "Неверных формул: 0");
  EXPECT_EQ(s.design, "Проверка проекта: ✔ Замечаний нет");
  EXPECT_TRUE(s.findings.empty());
}

TEST(ReportSummary, DevicesPerPanelAndLoopFormulasPerPanelNamedAndMalformedCounted) {
  const std::vector<Device> library = {
      device("02", "1", "01", "001", "01"),
      device("1", "2", "03", "001", "01"),
      device("01", "2", "03", "002", "05"),
      device("01", "1", "03", "003", "05"),
  };
  const std::vector<std::string> formulas = {
      "01203001010100=01203002050100",  // panel 01 only
      "01203001010100=02101001050100",  // panels 01 and 02: counted for both
      "01203001010100x01203001010100=01203002050100",
      "0120300101",   // no action side: malformed
      "мусор=и ещё",  // malformed
  };
  const ReportSummary s = reportSummary(library, formulas);
  EXPECT_EQ(s.devices.rows, (Rows{{"01", "1", "1"}, {"01", "2", "2"}, {"02", "1", "1"}}))
      << "a panel typed as 1 is panel 01, as its code says";
  EXPECT_EQ(s.formulas.rows, (Rows{{"01", "3"}, {"02", "1"}}));
  EXPECT_EQ(s.malformed, "Неверных формул: 2");
  EXPECT_NE(s.design, "Проверка проекта: ✔ Замечаний нет");
  EXPECT_EQ(s.design.rfind("Проверка проекта: Замечаний: ", 0), 0u) << s.design;
  EXPECT_FALSE(s.findings.empty());
}

}  // namespace
}  // namespace vostrel
