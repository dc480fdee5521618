// The cause-and-effect matrix of the formula list: which devices (causes,
// on the trigger sides) make which devices (effects, on the action sides)
// act, how and after what delay. It is the document an inspector holds at
// acceptance while tripping devices one by one; the screen and the workbook
// are drawn from it. Reads the list and the library, changes nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/describe_formula.h"
#include "core/model/device.h"
#include "core/model/term_coverage.h"

namespace vostrel {

// A row or a column: a code as it stands in the formulas (a wildcard code is
// one row or column of its own) and its name.
struct CeHead {
  std::string code;
  std::string name;
};

// One cell that holds something: its row (cause) and column (effect), and
// one entry per formula that links them, in list order, joined by "; ".
struct CeCell {
  std::size_t cause = 0;
  std::size_t effect = 0;
  std::string text;
};

// Rows and columns are sorted by panel, loop, zone, address (and type): by
// the code's characters, "#" and "*" before the digits. Cells come sorted
// by row, then column. Malformed formulas (well_formed.h) are left out and
// counted in `malformedNote` ("Неверных формул не учтено: {n}", empty when
// there is none). An empty list gives only `empty` and the corner.
struct CeMatrix {
  std::string empty;
  std::string corner;  // "Причина \ Следствие"
  std::vector<CeHead> causes;
  std::vector<CeHead> effects;
  std::vector<CeCell> cells;
  std::size_t malformed = 0;
  std::string malformedNote;
};
CeMatrix ceMatrix(const std::vector<std::string>& formulas, const std::vector<Device>& devices);

// The name of a row or a column: a code whose address is the wildcard by
// its panel, loop and the number of library devices it covers (groupName of
// term_coverage.h), so that all addresses of a zone on one loop never read
// as the whole zone; any other code by the first library device's name with
// this code, or as describeCode tells it.
std::string ceName(std::string_view code, const DeviceNames& names, TermCoverage& coverage);

// One formula's entry in a cell: "вкл" or "выкл" (action code "00"), then
// " {N} с" when the delay is above 0, then the formula's place in the list,
// from 1, as " (ф.{k})", or " (И, ф.{k})" when the trigger side joins its
// terms with "x": every cell can be traced to the formulas that make it.
std::string ceEntry(std::string_view actionSuffix, bool allOf, std::size_t place);

}  // namespace vostrel
