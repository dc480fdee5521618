#include "core/compose/wizard.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;

// The site of the worked example: zone 03 with a smoke detector, a manual
// call point and a sounder; zone 04 with a smoke detector and an output
// module; zone 05 with a heat detector alone.
const std::vector<Device> SITE = {
    dev("Дым 1", "03", "001", "01"), dev("ИПР 1", "03", "002", "03"),    dev("Опов 1", "03", "010", "05"),
    dev("Дым 2", "04", "001", "01"), dev("Модуль 1", "04", "011", "09"), dev("Тепл 1", "05", "001", "02"),
};

TEST(Wizard, ZoneLineCountsSensorsAndOutputsPerZone) {
  EXPECT_EQ(zoneInfoText(SITE), "Зон: 3 — 03 (2дат/1опов), 04 (1дат/1опов), 05 (1дат/0опов)");
  EXPECT_EQ(zoneInfoText({}), "Нет устройств — импортируйте .cfg или добавьте.");
  // Input modules count in neither; "**" sorts before "00".
  EXPECT_EQ(zoneInfoText({dev("Вход", "07", "001", "07"), dev("Маска", "**", "*", "05"), dev("Д", "00", "001", "01")}),
            "Зон: 3 — ** (0дат/1опов), 00 (1дат/0опов), 07 (0дат/0опов)");
}

TEST(Wizard, WorkedExampleEveryGeneratorInBothModes) {
  const std::vector<ZonePair> ticked = {{"03", "04"}, {"04", "05"}, {"05", "04"}};
  struct Case {
    const char* what;
    Texts compact, full;
    // A plain function pointer, to which only lambdas without captures convert. They reach SITE
    // because it is at namespace scope; `ticked` is local, so the matrix case spells its pairs out
    // again.
    Texts (*gen)(bool);
  };
  // The delay 16 shows as hexadecimal 10 at the end of each term after "=", while those before it
  // end in 00. Zone 05 has no output, so it gets no formula of its own, adds nothing as a
  // neighbour of 04, and the matrix pair 04→05 is dropped: three pairs give two formulas.
  const Case cases[] = {
      {"each zone to its own outputs",
       {"01203***010100+01203***030100=01203***050110", "01204***010100=01204***090110"},
       {"01203001010100+01203002030100=01203010050110", "01204001010100=01204011090110"},
       [](bool wild) { return genZoneFormulas(SITE, wild, "16"); }},
      {"neighbours",
       {"01203***010100+01203***030100=01203***050110+01204***090110", "01204***010100=01203***050110+01204***090110",
        "01205***020100=01204***090110"},
       {"01203001010100+01203002030100=01203010050110+01204011090110", "01204001010100=01203010050110+01204011090110",
        "01205001020100=01204011090110"},
       [](bool wild) { return genNeighbors(SITE, wild, "16"); }},
      {"all to all",
       {"012*****010100+012*****030100+012*****020100=012*****050110+012*****"
        "090110"},
       {"01203001010100+01203002030100+01204001010100+01205001020100="
        "01203010050110+01204011090110"},
       [](bool wild) { return genAll(SITE, wild, "16"); }},
      {"matrix 03→04, 04→05, 05→04",
       {"01203***010100+01203***030100=01204***090110", "01205***020100=01204***090110"},
       {"01203001010100+01203002030100=01204011090110", "01205001020100=01204011090110"},
       [](bool wild) {
         return genMatrix(SITE, {{"03", "04"}, {"04", "05"}, {"05", "04"}}, wild, "16");
       }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.gen(true), c.compact) << c.what;
    EXPECT_EQ(c.gen(false), c.full) << c.what;
  }
  EXPECT_EQ(matrixFormulas(SITE, ticked, true, "16").formulas, cases[3].compact);
}

TEST(Wizard, TheDiagonalOfTheMatrixIsTheZoneGenerator) {
  std::vector<Device> site = SITE;
  site.push_back(dev("зона ** оповещатель", "**", "*", "05"));
  site.push_back(dev("зона ** дымовой", "**", "*", "01"));
  site.push_back(dev("Д 00", "00", "001", "02", {"02", "1"}));
  site.push_back(dev("О 00", "00", "002", "06", {"02", "3"}));
  std::vector<ZonePair> diagonal;
  for (const std::string& z : wizardZones(site)) diagonal.push_back({z, z});
  EXPECT_EQ(wizardZones(site), (Texts{"**", "00", "03", "04", "05"}));
  for (bool wild : {true, false}) EXPECT_EQ(genMatrix(site, diagonal, wild, "7"), genZoneFormulas(site, wild, "7"));
  // The "**" zone comes first; its compact terms keep the wildcard zone.
  EXPECT_EQ(genZoneFormulas(site, true, "0").front(), "012*****010100=012*****050100");
  EXPECT_EQ(genZoneFormulas(site, false, "0").front(), "012*****010100=012*****050100");
}

TEST(Wizard, CompactAllToAllVisitsLoopsInGroupOrder) {
  // Panel-and-loop keys 013, 102, 012, 091, 115, in this library order.
  std::vector<Device> site;
  for (const auto& [ppkp, shs] : {std::pair{"01", "3"}, {"10", "2"}, {"01", "2"}, {"09", "1"}, {"11", "5"}})
    site.push_back(dev("Д", "01", "001", "01", {ppkp, shs}));
  // Outputs in reverse, so that the order cannot come from them.
  for (const auto& [ppkp, shs] : {std::pair{"11", "5"}, {"09", "1"}, {"01", "2"}, {"10", "2"}, {"01", "3"}})
    site.push_back(dev("О", "01", "002", "05", {ppkp, shs}));
  site.push_back(dev("Д без выходов", "01", "003", "04", {"22", "2"}));
  Texts keys;
  for (const std::string& f : genAll(site, true, "0")) keys.push_back(f.substr(0, 3));
  EXPECT_EQ(keys, (Texts{"102", "115", "013", "012", "091"})) << "a loop without outputs is skipped";
  EXPECT_EQ(genAll(site, true, "0")[0], "102*****010100=102*****050100");
}

// Zone 03 over two loops of panel 01; zone 04 on panel 02 loop 1 and
// panel 01 loops 1 and 3. Each compact side writes every panel and loop of
// its devices, in the order its first device stands, one term per distinct
// type of that loop's devices. Input modules take no part.
TEST(Wizard, CompactSidesCoverEveryPanelAndLoopOfTheirDevices) {
  const std::vector<Device> site = {
      dev("Д1", "03", "001", "01", {"01", "1"}),   dev("Д2", "03", "001", "01", {"01", "2"}),
      dev("ИПР", "03", "002", "03", {"01", "2"}),  dev("Вход", "03", "009", "07", {"02", "1"}),
      dev("О1", "03", "010", "05", {"01", "1"}),   dev("О2", "03", "011", "05", {"01", "2"}),
      dev("М", "03", "012", "09", {"01", "2"}),    dev("Д4", "04", "001", "01", {"02", "1"}),
      dev("Т4", "04", "002", "02", {"01", "1"}),   dev("О4", "04", "010", "05", {"01", "3"}),
      dev("С4", "04", "011", "06", {"02", "1"}),
  };
  const std::string z03s = "01103***010100+01203***010100+01203***030100";
  const std::string z03o = "01103***050100+01203***050100+01203***090100";
  const std::string z04s = "02104***010100+01104***020100", z04o = "01304***050100+02104***060100";
  struct Case {
    const char* what;
    Texts got, expected;
  };
  const Case cases[] = {
      {"each zone to its own outputs", genZoneFormulas(site, true, "0"), {z03s + "=" + z03o, z04s + "=" + z04o}},
      {"matrix 03→04, 04→03", genMatrix(site, {{"03", "04"}, {"04", "03"}}, true, "0"),
       {z03s + "=" + z04o, z04s + "=" + z03o}},
      // Each neighbour zone's outputs, per its own panels and loops.
      {"neighbours", genNeighbors(site, true, "0"), {z03s + "=" + z03o + "+" + z04o, z04s + "=" + z03o + "+" + z04o}},
      // One formula per panel and loop holding both kinds: 011, 012, 021.
      {"all to all", genAll(site, true, "0"),
       {"011*****010100+011*****020100=011*****050100", "012*****010100+012*****030100=012*****050100+012*****090100",
        "021*****010100=021*****060100"}},
      // Full mode: every device keeps its own code.
      {"full mode", genZoneFormulas(site, false, "0"),
       {"01103001010100+01203001010100+01203002030100=01103010050100+01203011050100+01203012090100",
        "02104001010100+01104002020100=01304010050100+02104011060100"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  // The same panel written "1" and "01" is one panel and loop.
  EXPECT_EQ(genZoneFormulas({dev("Д", "05", "001", "01", {"1"}), dev("О", "05", "002", "05", {"01"}),
                             dev("Д", "05", "003", "01", {"01"})},
                            true, "0"),
            (Texts{"01205***010100=01205***050100"}));
}

TEST(Wizard, NeighboursStopAtTheEndsAndLeaveOutUnnumberedZones) {
  const std::vector<Device> site = {dev("Д00", "00", "001", "01"), dev("О00", "00", "002", "05"),
                                    dev("О01", "01", "001", "05"), dev("Д99", "99", "001", "01"),
                                    dev("О98", "98", "001", "05"), dev("Дмаска", "**", "*", "01"),
                                    dev("Омаска", "**", "*", "05")};
  // Zone 00 reaches 00 and 01, and zone 99 finds outputs only in 98: the range does not wrap
  // round. Zones 01 and 98 hold no sensor and so start no formula; "**" is no number, so it
  // neither starts one nor appears as a neighbour.
  EXPECT_EQ(genNeighbors(site, false, "0"),
            (Texts{"01200001010100=01200002050100+01201001050100", "01299001010100=01298001050100"}));
  EXPECT_EQ(genNeighbors(site, true, "0"),
            (Texts{"01200***010100=01200***050100+01201***050100", "01299***010100=01298***050100"}));
}

// A sensor's zone and the one zone of outputs beside it, at each end of the
// numbers: zone 01 still reaches 00 below it and zone 98 still reaches 99
// above it; a zone two apart is no neighbour, nor a record's zone past
// either end.
TEST(Wizard, NeighboursReachTheFirstAndTheLastZone) {
  struct Case {
    const char *sensors, *outputs;
    Texts formulas;
  };
  const Case cases[] = {
      {"01", "00", {"01201***010100=01200***050100"}},
      {"00", "01", {"01200***010100=01201***050100"}},
      {"98", "99", {"01298***010100=01299***050100"}},
      {"99", "98", {"01299***010100=01298***050100"}},
      {"02", "00", {}},
      {"97", "99", {}},
      {"00", "-1", {}},
      {"99", "100", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(genNeighbors({dev("Д", c.sensors, "001", "01"), dev("О", c.outputs, "001", "05")}, true, "0"), c.formulas)
        << c.sensors << " → " << c.outputs;
}

TEST(Wizard, NothingToLinkGivesNoFormula) {
  const std::vector<Device> inputsOnly = {dev("Вход", "07", "001", "07"), dev("Вход", "07", "002", "07")};
  const std::vector<Device> sensorsOnly = {dev("Д", "03", "001", "01")};
  for (const auto* site : {&inputsOnly, &sensorsOnly, static_cast<const std::vector<Device>*>(nullptr)}) {
    const std::vector<Device> devices = site ? *site : std::vector<Device>{};
    for (bool wild : {true, false}) {
      EXPECT_TRUE(genZoneFormulas(devices, wild, "0").empty());
      EXPECT_TRUE(genNeighbors(devices, wild, "0").empty());
      EXPECT_TRUE(genAll(devices, wild, "0").empty());
      EXPECT_TRUE(genMatrix(devices, {{"07", "07"}, {"03", "03"}}, wild, "0").empty());
    }
  }
  EXPECT_EQ(zoneInfoText(inputsOnly), "Зон: 1 — 07 (0дат/0опов)");
  EXPECT_EQ(matrixSetup({}).toast, "Нет устройств");
  EXPECT_TRUE(matrixSetup({}).zones.empty());
  EXPECT_EQ(matrixSetup(SITE).toast, "");
  EXPECT_TRUE(matrixSetup({}).caption.empty()) << "an empty library leaves the box as it was";
  EXPECT_EQ(matrixFormulas(SITE, {}, true, "0").toast, "Ничего не отмечено");
  // A pair whose zone has left the library since the matrix was drawn.
  const MatrixFormulas gone = matrixFormulas(SITE, {{"42", "03"}}, true, "0");
  EXPECT_EQ(gone.toast, "");
  EXPECT_TRUE(gone.formulas.empty());
}

TEST(Wizard, ADelayAboveOneByteIsRefused) {
  for (const auto& [field, refused] : {std::pair{"255", false}, {"256", true}, {"1e3", false}, {"1000", true},
                                       {"", false}, {"-4", false}}) {
    EXPECT_EQ(wizardDelayRefusal(field), refused ? "Задержка не больше 255 с" : "") << field;
    const MatrixFormulas m = matrixFormulas(SITE, {{"03", "03"}}, true, field);
    EXPECT_EQ(m.formulas.empty(), refused) << field;
    EXPECT_EQ(m.toast, refused ? "Задержка не больше 255 с" : "") << field;
  }
}

TEST(Wizard, TheDelayFieldBecomesTheDelayByte) {
  // The field is cut to a whole number, held between 0 and 255 and written as two hexadecimal
  // digits: 300 gives FF, 30 gives 1E, 7.9 gives 07, and -4, like empty or non-numeric text, gives
  // 00.
  for (const auto& [field, sfx] :
       {std::tuple{"", "0100"}, {"300", "01FF"}, {"30", "011E"}, {"-4", "0100"}, {"7.9", "0107"}, {"abc", "0100"}}) {
    const std::string f = genAll(SITE, true, field)[0];
    EXPECT_EQ(f.substr(f.find('=') + 1), std::string("012*****05") + sfx + "+012*****09" + sfx) << field;
  }
}

TEST(Wizard, TheMatrixSaysWhatItsRowsColumnsAndBoxesAre) {
  const MatrixSetup m = matrixSetup(SITE);
  EXPECT_EQ(m.caption,
            (std::vector<std::string>{"Отметьте: ", "датчики зоны", " (строка) → ", "оповещатели зоны", " (столбец)."}));
  EXPECT_EQ(m.corner, "дат.\\опов.");
  EXPECT_EQ(matrixCellLabel("03", "**"), "Датчики зоны 03 → оповещатели зоны **");
  EXPECT_EQ(matrixCellLabel("<b>", "04"), "Датчики зоны <b> → оповещатели зоны 04") << "the page escapes it";
}

}  // namespace
}  // namespace vostrel
