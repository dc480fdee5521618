#include "core/verify/test_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>

#include "core/model/device_code.h"

#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;

const std::vector<Device> SITE = {dev("Дым 1", "03", "001", "01"), dev("Дым 2", "03", "002", "01"),
                                  dev("ИПР 3", "03", "003", "03"), dev("Сирена", "03", "010", "05"),
                                  dev("Табло", "04", "011", "06")};

// A table as "{heading} | {cause name (code)}…" and its lines as
// "{name} {code} {action} {delay} [{condition}] {formulas}".
Texts shown(const TestSheet& s) {
  Texts out;
  for (const SheetTable& t : s.tables) {
    std::string head = t.heading + " |";
    for (const SheetTerm& c : t.cause) head += " " + c.name + " (" + c.code + ")";
    out.push_back(head);
    for (const SheetEffect& e : t.effects)
      out.push_back("  " + e.name + " " + e.code + " " + e.action + " " + e.delay + " [" + e.condition + "] " +
                    e.formulas);
  }
  return out;
}

TEST(TestSheet, OneTableForEachTriggerSideEachEffectOnceWithItsFormulas) {
  const TestSheet s = testSheet(
      {
          "01203001010100+01203002010100=01203010050100",
          "01203003030100=0120301005011E",
          // the first one's trigger side in another order
          "01203002010100+01203001010100=01203010050100+01204011060000",
          "01203001010100X01203002010100=0120301005011E",
          "неверная",
          "01203***010100=01204011060100+0120401106000A+01204011060100",
          "01203001010100=01203010050100",
          "01203001010100+01203001010100=01203010050100",
      },
      SITE);
  EXPECT_EQ(shown(s), (Texts{
                          "Формулы 1, 3, 4 | Дым 1 (0120300101) Дым 2 (0120300201)",
                          "  Сирена 0120301005 вкл 0 [любая] 1, 3",
                          "  Табло 0120401106 выкл 0 [любая] 3",
                          "  Сирена 0120301005 вкл 30 [все вместе] 4",
                          "Формула 2 | ИПР 3 (0120300303)",
                          "  Сирена 0120301005 вкл 30 [] 2",
                          "Формула 6 | ППКП 01 ШС 2 зона 03, все адреса, дымовой (2 устр.) (01203***01)",
                          "  Табло 0120401106 вкл 0 [] 6",
                          "  Табло 0120401106 выкл 10 [] 6",
                          "Формулы 7, 8 | Дым 1 (0120300101)",
                          "  Сирена 0120301005 вкл 0 [] 7, 8",
                      }));
  EXPECT_EQ(s.rows, 7u);
  EXPECT_EQ(s.malformedNote, "Неверных формул не учтено: 1");
  EXPECT_EQ(s.pages, 1u);
  EXPECT_EQ(s.question, "");
  EXPECT_EQ(s.title, "Лист проверки");
  EXPECT_EQ(s.columns,
            (Texts{"Следствие", "Код", "Действие", "Задержка, с", "Условие", "Формула", "Проверено", "Замечание"}));
  EXPECT_EQ(s.signers, (Texts{"Наладчик", "Представитель заказчика", "Надзор"}));

  const TestSheet none = testSheet({}, SITE);
  EXPECT_EQ(none.empty, "Список формул пуст.");
  EXPECT_TRUE(none.tables.empty());
  EXPECT_EQ(testSheet({"x"}, SITE).empty, "") << "only malformed: an empty sheet with its note";
}

TEST(TestSheet, ALongSheetAsksFirst) {
  EXPECT_EQ(printQuestion(0), "");
  EXPECT_EQ(printQuestion(500), "");
  EXPECT_EQ(printQuestion(501), "Лист проверки займёт около 501 страниц. Печатать?");
}

// ---- a site's size -------------------------------------------------------------

std::string pad(std::size_t n, std::size_t width) {
  std::string s = std::to_string(n);
  return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

// 2,000 devices over 99 zones, loops of 250 addresses, four loops to a
// panel; every fifth a sounder, the rest detectors.
std::vector<Device> siteDevices() {
  std::vector<Device> out;
  const char* types[] = {"01", "01", "02", "03", "05"};
  for (std::size_t i = 0; i < 2000; ++i) {
    const std::size_t loop = i / 250;
    Device d{{"name", "Устройство " + std::to_string(i + 1)},
             {"ppkp", pad(1 + loop / 4, 2)},
             {"shs", std::to_string(1 + loop % 4)},
             {"zone", pad(1 + i * 99 / 2000, 2)},
             {"addr", pad(1 + i % 250, 3)},
             {"type", types[i % 5]}};
    out.push_back(std::move(d));
  }
  return out;
}

// Formulas as engineers write them: a zone's detectors (one to three,
// joined by OR or now and then by AND) switch on one or two sounders of the
// zone, at once or after a delay; and the wizard's largest one, every
// detector to every sounder, device by device.
std::vector<std::string> siteFormulas(const std::vector<Device>& devices, std::size_t count) {
  std::vector<std::vector<std::string>> detectors(100), sounders(100);
  std::string all, allOut;
  for (const Device& d : devices) {
    const std::size_t zone = std::stoul(d.get("zone"));
    const std::string code = devCode(d);
    if (d.get("type") == "05") {
      sounders[zone].push_back(code);
      allOut += (allOut.empty() ? "" : "+") + code + "0100";
    } else {
      detectors[zone].push_back(code);
      all += (all.empty() ? "" : "+") + code + "0100";
    }
  }
  std::uint32_t state = 1025;
  auto next = [&](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  std::vector<std::string> out = {all + "=" + allOut};
  const char* delays[] = {"00", "00", "0A", "1E", "3C"};
  while (out.size() < count) {
    const std::size_t zone = 1 + next(99);
    if (detectors[zone].empty() || sounders[zone].empty()) continue;
    const char* op = next(7) == 0 ? "x" : "+";
    std::string f;
    for (std::uint32_t k = 0, n = 1 + next(3); k < n; ++k)
      f += (k ? op : "") + detectors[zone][next(detectors[zone].size())] + "0100";
    f += "=";
    const char* delay = delays[next(5)];
    for (std::uint32_t k = 0, n = 1 + next(2); k < n; ++k)
      f += (k ? "+" : "") + sounders[zone][next(sounders[zone].size())] + "01" + delay;
    out.push_back(f);
  }
  return out;
}

TEST(TestSheet, AtASitesSizeItGrowsWithTheTermsNeverWithDevicesTimesDevices) {
  const std::vector<Device> devices = siteDevices();
  const std::vector<std::string> formulas = siteFormulas(devices, 5000);
  std::size_t actionTerms = 0;
  for (const std::string& f : formulas) actionTerms += (f.size() - f.find('=')) / 15;
  const TestSheet s = testSheet(formulas, devices);

  // Every detector to every sounder is one table: 1,600 codes as its
  // cause, a line for each of the 400 sounders (not 640,000 of a line for
  // each pair).
  ASSERT_FALSE(s.tables.empty());
  EXPECT_EQ(s.tables[0].cause.size(), 1600u);
  EXPECT_EQ(s.tables[0].effects.size(), 400u);
  EXPECT_LE(s.rows, actionTerms);
  EXPECT_LE(s.tables.size(), formulas.size());
  std::cout << "2,000 devices / 5,000 formulas: " << s.tables.size() << " tables, " << s.rows << " lines of "
            << actionTerms << " action terms, about " << s.pages << " pages\n";
  // A page holds some tens of lines.
  EXPECT_GT(s.pages, s.rows / 40);
  EXPECT_LT(s.pages, s.rows / 8);
  EXPECT_EQ(s.question, printQuestion(s.pages));
}

}  // namespace
}  // namespace vostrel
