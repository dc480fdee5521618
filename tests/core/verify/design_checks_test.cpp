/*
 * Runs the design checks on hand-written formulas against one small fixed site and compares the
 * findings as plain text. A formula reads triggers=actions, with terms joined by "+"; a term is a
 * ten-character device code, then 01 for on or 00 for off, then the delay in seconds as two
 * hexadecimal digits. So 0120300305010A switches the sounder 0120300305 on after 10 s. Expected
 * lists are compared whole, which pins the order of the findings as well as their wording.
 */
#include "core/verify/design_checks.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;

// The panel is fixed to 01, so a device's code is 01, loop, zone, address and type run together in
// that order: "Дым 3" comes out as 0120300101.
Device dev(std::string name, std::string shs, std::string zone, std::string addr, std::string type) {
  return Device{{"name", std::move(name)}, {"ppkp", "01"},           {"shs", std::move(shs)}, {"zone", std::move(zone)},
                {"addr", std::move(addr)}, {"type", std::move(type)}};
}

// Zone 03: a smoke detector and a manual call point; zone 04: a smoke
// detector; a sounder in zone 03 and a relay in zone 04.
const std::vector<Device> SITE = {dev("Дым 3", "2", "03", "001", "01"), dev("ИПР 3", "2", "03", "002", "03"),
                                  dev("Дым 4", "2", "04", "001", "01"), dev("Сирена 3", "2", "03", "003", "05"),
                                  dev("Табло", "2", "04", "002", "06")};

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

// In the late call point case formula 1 waits 0A (10 s) and 1E (30 s), and 30 is told; formula 2
// also waits 30 s but starts from a smoke detector, so it brings no finding. In the malformed case
// the lowercase 011e spoils formula 1, while formula 2's delay counts although its action switches
// off.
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
        "idle: Выход «Табло» (0120400206) не включается ни одной формулой"}},
      {"wildcards cover a zone's devices; one sensor of a zone covers the zone",
       {"01203***010100=01203***050100", "012*****010100=012*****060100"},
       {}},
      {"an action that switches off covers nothing; nor do triggers of such a formula",
       {"01203001010100=01203003050000", "01204001010100=01204002060100"},
       {"uncovered: Зона 03: датчики есть, но ни одна формула не включает выходы",
        "idle: Выход «Сирена 3» (0120300305) не включается ни одной формулой"}},
      {"a manual call point acting late, told with the longest delay",
       {"01203002030100=0120300305010A+0120400206011E", "01204001010100=0120400206011E"},
       {"mcp-delay: Формула 1: ИПР включает с задержкой 30 с"}},
      {"terms naming no device, each once per formula; another loop is another device",
       {"01203009010100+01203009010100=01203003050100+01103003050100", "01204001010100=01204002060100"},
       {"uncovered: Зона 03: датчики есть, но ни одна формула не включает выходы",
        "unknown: Формула 1: нет в библиотеке устройства 0120300901",
        "unknown: Формула 1: нет в библиотеке устройства 0110300305"}},
      {"malformed formulas cover nothing and come last",
       {"01203001010100=0120300305011e", "01203002030100=0120300305000A", "01203001010100=01203003050100+0120400206010A",
        "01204001010100=01204002060100", "01209001010100=01203003050100"},
       {"mcp-delay: Формула 2: ИПР включает с задержкой 10 с",
        "unknown: Формула 5: нет в библиотеке устройства 0120900101", "bad: Формула 1: неверная запись"}},
  };
  for (const Case& c : cases) EXPECT_EQ(told(designChecks(c.formulas, SITE)), c.findings) << c.what;
}

TEST(DesignChecks, HeadingCountsAndFindingsPointAtWhatTheyAreAbout) {
  // Trigger 0120300901 is not in SITE, so zone 03 stays uncovered, yet the action still counts for
  // its sounder and leaves the relay as the one idle output.
  const DesignReport r = designChecks({"01203009010100=01203003050100", "bad"}, SITE);
  EXPECT_EQ(r.heading, "Замечаний: 5");
  EXPECT_FALSE(r.clean);
  ASSERT_EQ(r.findings.size(), 5u);
  // Indexes are positions in SITE and in the formula list, counted from 0, so reordering SITE
  // changes the expected numbers.
  EXPECT_EQ(r.findings[0].device, 0u) << "zone 03's first sensor";
  EXPECT_EQ(r.findings[1].device, 2u);
  EXPECT_EQ(r.findings[2].device, 4u) << "the relay";
  EXPECT_EQ(r.findings[3].formula, 0u);
  EXPECT_EQ(r.findings[4].formula, 1u);
  EXPECT_FALSE(r.findings[4].device.has_value());

  const DesignReport clean =
      designChecks({"01203***010100+01203002030100=01203003050100", "01204001010100=01204002060100"}, SITE);
  EXPECT_TRUE(clean.clean);
  EXPECT_EQ(clean.heading, "✔ Замечаний нет");
  // Without devices there is nothing to be uncovered or idle, so having no formulas is no finding
  // here, unlike with SITE.
  EXPECT_EQ(designChecks({}, {}).heading, "✔ Замечаний нет");
}

}  // namespace
}  // namespace vostrel
