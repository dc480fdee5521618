#include "core/verify/cfg_compare.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/core/exchange/panel_file.h"
#include "tests/core/model/malformed_formulas.h"

namespace vostrel {
namespace {

using test::PanelFile;
using Texts = std::vector<std::string>;

const std::string A = "01203001010100=01203002050100";
const std::string B = "01203001010100x01203004010100=0120300305011E";
const std::string C = "01204001010100=01204002050100";
const std::string D = "01205001010100=01205002050100";

// A panel's file holding A, B, C and A once more, between other bytes.
std::string panelWithABC() {
  return PanelFile()
      .entry(5, "0120300101")
      .bytes({0x00})
      .text(A)
      .bytes({0x00, 0xFF})
      .text(B)
      .bytes({0x1D})
      .text(C)
      .bytes({0x00})
      .text(A)
      .bytes({0x00})
      .str();
}

// The texts of the list's formulas shown as only ours, each with "!" in
// front when it is marked malformed.
Texts shown(const CfgComparison& c) {
  Texts out;
  for (const auto& o : c.oursShown) out.push_back((o.malformed ? "!" : "") + o.text);
  return out;
}

TEST(CfgCompare, SplitsIntoMatchingOnlyOursAndOnlyInThePanel) {
  const CfgComparison c = compareCfg({D, A, A, "без формулы"}, panelWithABC());
  EXPECT_EQ(c.refusal, "");
  EXPECT_EQ(c.matching, 2u) << "a formula that stands twice in the list counts twice";
  EXPECT_EQ(c.onlyOurs, 2u);
  EXPECT_EQ(shown(c), (Texts{D, "!без формулы"}));
  EXPECT_EQ(c.onlyPanel, (Texts{B, C})) << "file order";
  EXPECT_EQ(c.importLabel, "Добавить недостающие из панели (2)");
}

TEST(CfgCompare, ExactTextsOnly) {
  std::string upper = B;
  upper[14] = 'X';
  const CfgComparison c = compareCfg({upper}, panelWithABC());
  EXPECT_EQ(c.matching, 0u);
  EXPECT_EQ(c.onlyPanel, (Texts{A, B, C}));
}

// Compared exactly as any other text, a malformed formula of the list is
// only ours even when the panel holds what a lenient reading makes of it.
TEST(CfgCompare, MalformedFormulasOfOursAreMarked) {
  Texts list = test::malformedTexts();
  list.push_back(test::WELL_FORMED_X);
  const CfgComparison c = compareCfg(list, PanelFile().entry(5, "0120300101").bytes({0}).text(A).str());
  EXPECT_EQ(c.onlyOurs, list.size());
  Texts want;
  for (const test::MalformedCase& m : test::MALFORMED) want.push_back(std::string("!") + m.text);
  want.push_back(test::WELL_FORMED_X);
  EXPECT_EQ(shown(c), want);
}

TEST(CfgCompare, AFileWithDevicesButNoFormulaCountsTheWholeListAsOurs) {
  std::string truncated = panelWithABC();
  truncated.resize(truncated.find(A) + A.size() - 1);  // the first formula cut by one character
  const std::string devicesOnly = PanelFile().entry(5, "0120300101").name("ABC").str();
  for (const std::string& bytes : {truncated, devicesOnly}) {
    const CfgComparison c = compareCfg({A, D}, bytes);
    EXPECT_EQ(c.refusal, "");
    EXPECT_EQ(c.matching, 0u);
    EXPECT_EQ(c.onlyOurs, 2u);
    EXPECT_TRUE(c.onlyPanel.empty());
    EXPECT_EQ(c.importLabel, "");
  }
  // An empty list: everything the panel holds is only in the panel.
  const CfgComparison fromEmpty = compareCfg({}, panelWithABC());
  EXPECT_EQ(fromEmpty.onlyPanel, (Texts{A, B, C}));
  EXPECT_EQ(fromEmpty.onlyOurs, 0u);
}

// A picture or a text file is no panel's file: it is refused, not taken for
// a panel that holds no formula. Formulas without any device entry are
// compared as ever.
TEST(CfgCompare, AFileWithNeitherDevicesNorFormulasIsRefused) {
  std::mt19937 gen(1025);
  std::string noise(4096, '\0');
  for (char& ch : noise) ch = static_cast<char>(gen() & 0xFF);
  const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR";
  const std::string words = "Это не FLASH.cfg, а просто текст\n0120300101 без номера перед ним";
  for (const std::string& bytes : {std::string(), noise, png, words, A.substr(0, 20)}) {
    const CfgComparison c = compareCfg({A, D}, bytes);
    EXPECT_EQ(c.refusal, "В файле не найдено ни устройств, ни формул. Это точно FLASH.cfg с панели?");
    EXPECT_EQ(c.onlyOurs, 0u);
    EXPECT_TRUE(c.oursShown.empty());
  }
  const CfgComparison formulasOnly = compareCfg({D}, A);
  EXPECT_EQ(formulasOnly.refusal, "");
  EXPECT_EQ(formulasOnly.onlyPanel, Texts{A});
}

TEST(CfgCompare, ListsTheFirstEightyOfOurOwn) {
  Texts ours;
  for (int i = 0; i < 100; ++i) ours.push_back("0120" + std::to_string(1000 + i).substr(1) + "01010100=01203002050100");
  const CfgComparison c = compareCfg(ours, panelWithABC());
  EXPECT_EQ(c.onlyOurs, 100u);
  ASSERT_EQ(c.oursShown.size(), 80u);
  EXPECT_EQ(c.oursShown.front().text, ours.front());
  EXPECT_EQ(c.oursShown.back().text, ours[79]);
}

// A control's formulas in data.db: a text standing there twice counts once,
// in the database's order; an empty control makes every entry ours.
TEST(CfgCompare, AgainstAnotherListOfFormulas) {
  const CfgComparison c = compareFormulas({A, B, B, "x"}, {D, B, D, C});
  EXPECT_EQ(c.refusal, "");
  EXPECT_EQ(c.matching, 2u);
  EXPECT_EQ(c.onlyOurs, 2u);
  EXPECT_EQ(c.onlyPanel, (Texts{D, C}));
  EXPECT_EQ(c.importLabel, "Добавить недостающие из базы (2)");
  EXPECT_EQ(c.onlyTheirsLabel, "только в базе");
  EXPECT_EQ(c.oursHead, "Только у нас (нет в базе):");
  ASSERT_EQ(c.oursShown.size(), 2u);
  EXPECT_TRUE(c.oursShown[1].malformed);
  const CfgComparison none = compareFormulas({A}, {});
  EXPECT_EQ(none.onlyOurs, 1u);
  EXPECT_TRUE(none.onlyPanel.empty());
  EXPECT_EQ(none.importLabel, "");
}

// A control with panel 01's devices: the list's formulas of panel 02 are
// another control's and not "only ours"; one naming both panels is. A
// formula of panel 02 that the control does hold still matches.
TEST(CfgCompare, AgainstAControlOnlyItsPanelsFormulasAreOurs) {
  const std::string p02 = "02203001010100=02203002050100";
  const std::string both = "01203001010100=02203002050100";
  const std::string p02held = "02103001010100=02103002050100";
  const Texts list{A, p02, both, p02held, C};
  const CfgComparison c = compareFormulas(list, {A, p02held, D}, {"0120300101", "0110300205"});
  EXPECT_EQ(c.matching, 2u);
  EXPECT_EQ(c.onlyOurs, 2u);
  ASSERT_EQ(c.oursShown.size(), 2u);
  EXPECT_EQ(c.oursShown[0].text, both);
  EXPECT_EQ(c.oursShown[1].text, C);
  EXPECT_EQ(c.onlyPanel, Texts{D});
  // A control without devices: every formula counts.
  EXPECT_EQ(compareFormulas(list, {A, p02held, D}).onlyOurs, 3u);
}

}  // namespace
}  // namespace vostrel
