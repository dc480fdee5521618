#include "core/verify/cfg_compare.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/core/exchange/panel_file.h"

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

TEST(CfgCompare, SplitsIntoMatchingOnlyOursAndOnlyInThePanel) {
  const CfgComparison c = compareCfg({D, A, A, "без формулы"}, panelWithABC());
  EXPECT_EQ(c.matching, 2u) << "a formula that stands twice in the list counts twice";
  EXPECT_EQ(c.onlyOurs, 2u);
  EXPECT_EQ(c.oursShown, (Texts{D, "без формулы"}));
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

TEST(CfgCompare, AFileWithoutFormulasCountsTheWholeListAsOurs) {
  std::mt19937 gen(1025);
  std::string noise(4096, '\0');
  for (char& ch : noise) ch = static_cast<char>(gen() & 0xFF);
  std::string truncated = panelWithABC();
  truncated.resize(truncated.find(A) + A.size() - 1);  // the first formula cut by one character
  for (const std::string& bytes : {std::string(), noise, truncated, std::string(A.substr(0, 20))}) {
    const CfgComparison c = compareCfg({A, D}, bytes);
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

TEST(CfgCompare, ListsTheFirstEightyOfOurOwn) {
  Texts ours;
  for (int i = 0; i < 100; ++i) ours.push_back("0120" + std::to_string(1000 + i).substr(1) + "01010100=01203002050100");
  const CfgComparison c = compareCfg(ours, panelWithABC());
  EXPECT_EQ(c.onlyOurs, 100u);
  ASSERT_EQ(c.oursShown.size(), 80u);
  EXPECT_EQ(c.oursShown.front(), ours.front());
  EXPECT_EQ(c.oursShown.back(), ours[79]);
}

}  // namespace
}  // namespace vostrel
