#include "core/verify/design_checks.h"

#include <gtest/gtest.h>

#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;

// Zone 03: a smoke detector and a manual call point; zone 04: a smoke
// detector; a sounder in zone 03 and a relay in zone 04.
const std::vector<Device> SITE = {dev("Дым 3", "03", "001", "01"), dev("ИПР 3", "03", "002", "03"),
                                  dev("Дым 4", "04", "001", "01"), dev("Сирена 3", "03", "003", "05"),
                                  dev("Табло", "04", "002", "06")};

// Leaves out the device and formula indexes of a finding; the heading test below checks those.
Texts told(const DesignReport& r) {
  Texts out;
  for (const DesignFinding& f : r.findings) out.push_back(f.kind + ": " + f.text);
  return out;
}

// Stars match on the term's side: 01203***01 covers 0120300101, but 0120300101 does not cover the
// code 01203***01. A starred code is covered by the same starred term.
TEST(TermCovers, SameCodeOrWildcardsOnTheSamePanelLoopAndType) {
  struct Case {
    const char* term;
    const char* device;
    bool covers;
  };
  const Case cases[] = {
      {"0120300101", "0120300101", true},  {"01203***01", "0120300101", true},  {"012*****01", "0120400901", true},
      {"012**00101", "0129900101", true},  {"01203***01", "0120400101", false}, {"01203***01", "0120300102", false},
      {"01103***01", "0120300101", false}, {"02203***01", "0120300101", false}, {"0120300101", "01203***01", false},
      {"01203***01", "01203***01", true},
  };
  for (const Case& c : cases) EXPECT_EQ(termCovers(c.term, c.device), c.covers) << c.term << " " << c.device;
}

TEST(DesignChecks, EachCheckInItsOrder) {
  struct Case {
    const char* what;
    Texts formulas;
    Texts findings;
  };
  const Case cases[] = {
      {"nothing linked",
       {},
       {"uncovered: Зона 03: датчики есть, но ни одна формула не включает выходы",
        "uncovered: Зона 04: датчики есть, но ни одна формула не включает выходы",
        "idle: Выход «Сирена 3» (0120300305) не включается ни одной формулой",
        "idle: Выход «Табло» (0120400206) не включается ни одной формулой",
        "silent: Датчик «Дым 3» (0120300101) не запускает ни одной формулы",
        "silent: Датчик «ИПР 3» (0120300203) не запускает ни одной формулы",
        "silent: Датчик «Дым 4» (0120400101) не запускает ни одной формулы"}},
      {"wildcards cover a zone's devices; one sensor of a zone covers the zone",
       {"01203***010100=01203***050100", "012*****010100=012*****060100"},
       {"silent: Датчик «ИПР 3» (0120300203) не запускает ни одной формулы"}},
      {"an action that switches off covers nothing; the triggers of such a formula start it all the same",
       {"01203001010100+01203002030100=01203003050000", "01204001010100=01204002060100"},
       {"uncovered: Зона 03: датчики есть, но ни одна формула не включает выходы",
        "idle: Выход «Сирена 3» (0120300305) не включается ни одной формулой"}},
      {"terms naming no device, each once per formula; another loop is another device; a group by its loop",
       {"01203009010100+01203009010100+01203001010100+01203002030100=01203003050100+01103003050100",
        "01204001010100+01207***010100=01204002060100"},
       {"unknown: Формула 1: нет в библиотеке устройства 0120300901",
        "unknown: Формула 1: нет в библиотеке устройства 0110300305",
        "unknown: Формула 2: нет в библиотеке устройств: ППКП 01 ШС 2 зона 07, все адреса, дымовой (0 устр.)"}},
      {"malformed formulas cover nothing and come last",
       {"01203001010100=0120300305011e", "01203002030100=0120300305010A", "01203001010100=01203003050100+0120400206010A",
        "01204001010100=01204002060100", "01209001010100=01203003050100"},
       {"mcp-delay: Формула 2: ИПР включает с задержкой 10 с",
        "unknown: Формула 5: нет в библиотеке устройства 0120900101", "bad: Формула 1: неверная запись"}},
  };
  for (const Case& c : cases) EXPECT_EQ(told(designChecks(c.formulas, SITE)), c.findings) << c.what;
}

// A site linked without remark (formula 1 switches the sounder on, formula
// 2 the board), and one more formula: what that formula alone brings.
TEST(DesignChecks, ManualCallPointsActingLateAndDevicesSwitchedOnAndOffByTwoFormulas) {
  const Texts linked = {"01203001010100+01203002030100=01203003050100", "01204001010100=01204002060100"};
  const std::string onoff = "onoff: «Сирена 3» (0120300305) включается формулой 1 и выключается формулой 3";
  struct Case {
    const char* what;
    std::string formula;
    Texts findings;
  };
  const Case cases[] = {
      {"call point, on after 1 s", "01203002030100=01203003050101", {"mcp-delay: Формула 3: ИПР включает с задержкой 1 с"}},
      {"call point, on at once", "01203002030100=01204002060100", {}},
      {"call point, off after 1 s", "01203002030100=01203003050001",
       {onoff, "mcp-delay: Формула 3: ИПР выключает с задержкой 1 с"}},
      {"call point, off at once", "01203002030100=01203003050000", {onoff}},
      {"call point, off after 10 s and on after 30 s: each told",
       "01203002030100x01203001010100=0120300305000A+0120400206011E",
       {onoff, "mcp-delay: Формула 3: ИПР включает с задержкой 30 с",
        "mcp-delay: Формула 3: ИПР выключает с задержкой 10 с"}},
      {"a smoke detector acting late is no finding", "01203001010100=0120300305011E", {}},
      {"off through a wildcard", "01204001010100=01203***050000", {onoff}},
  };
  for (const Case& c : cases) {
    Texts formulas = linked;
    formulas.push_back(c.formula);
    EXPECT_EQ(told(designChecks(formulas, SITE)), c.findings) << c.what;
  }
  // The first formula that switches on and the first other one that
  // switches off.
  EXPECT_EQ(told(designChecks({"01203001010100+01203002030100=01203003050000+01203003050100",
                               "01204001010100=01204002060100+01203003050000"},
                              SITE)),
            (Texts{"onoff: «Сирена 3» (0120300305) включается формулой 1 и выключается формулой 2"}));
  // On and off in one formula only is the list's conflict, not this.
  EXPECT_EQ(told(designChecks({"01203001010100+01203002030100=01203003050000+01203003050100", linked[1]}, SITE)),
            Texts{});
}

TEST(DesignChecks, HeadingCountsAndFindingsPointAtWhatTheyAreAbout) {
  const DesignReport r = designChecks({"01203009010100=01203003050100", "bad"}, SITE);
  EXPECT_EQ(r.heading, "Замечаний: 8");
  EXPECT_FALSE(r.clean);
  ASSERT_EQ(r.findings.size(), 8u);
  EXPECT_EQ(r.findings[0].device, 0u) << "zone 03's first sensor";
  EXPECT_EQ(r.findings[1].device, 2u);
  EXPECT_EQ(r.findings[2].device, 4u) << "the relay";
  EXPECT_EQ(r.findings[4].device, 1u) << "the silent call point";
  EXPECT_EQ(r.findings[6].formula, 0u);
  EXPECT_EQ(r.findings[7].formula, 1u);
  EXPECT_FALSE(r.findings[7].device.has_value());

  const DesignReport clean =
      designChecks({"01203***010100+01203002030100=01203003050100", "01204001010100=01204002060100"}, SITE);
  EXPECT_TRUE(clean.clean);
  EXPECT_EQ(clean.heading, "✔ Замечаний нет");
  EXPECT_EQ(designChecks({}, {}).heading, "✔ Замечаний нет");
}

}  // namespace
}  // namespace vostrel
