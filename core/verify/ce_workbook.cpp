#include "core/verify/ce_workbook.h"

#include "core/model/describe_formula.h"
#include "core/model/well_formed.h"
#include "core/verify/cause_effect.h"
#include "core/verify/workbook_texts.h"

namespace vostrel {
namespace {

TextRows matrixRows(const CeMatrix& m) {
  TextRows rows;
  rows.reserve(m.causes.size() + 2);
  std::vector<std::string> names{m.corner, std::string(WORKBOOK_CODE_HEAD)};
  std::vector<std::string> codes{"", ""};
  for (const CeHead& e : m.effects) {
    names.push_back(workbookCell(e.name));
    codes.push_back(workbookCell(e.code));
  }
  rows.push_back(std::move(names));
  rows.push_back(std::move(codes));
  // Cells come sorted by row, then column: one pass lays them out.
  std::size_t at = 0;
  for (std::size_t r = 0; r < m.causes.size(); ++r) {
    std::vector<std::string> row{workbookCell(m.causes[r].name), workbookCell(m.causes[r].code)};
    row.resize(m.effects.size() + 2);
    for (; at < m.cells.size() && m.cells[at].cause == r; ++at)
      row[m.cells[at].effect + 2] = workbookCell(m.cells[at].text);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

CeWorkbook ceWorkbook(const std::vector<std::string>& formulas, const std::vector<Device>& devices,
                      const CeWorkbookTitle& title) {
  const CeMatrix m = ceMatrix(formulas, devices);
  CeWorkbook out;
  out.sheets = {std::string(WORKBOOK_MATRIX_SHEET), std::string(WORKBOOK_FORMULAS_SHEET),
                std::string(WORKBOOK_LEGEND_SHEET)};
  out.title = {std::string(WORKBOOK_CE_TITLE), workbookCell(title.site), title.revision, workbookDateLine(title.date),
               std::string(WORKBOOK_CE_CAPTION)};
  if (!m.malformedNote.empty()) out.title.push_back(m.malformedNote);
  out.matrix = matrixRows(m);
  for (const std::string_view head : WORKBOOK_FORMULA_HEADS) out.formulaHeads.emplace_back(head);
  out.formulas.reserve(formulas.size());
  const DeviceNames named(devices);
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    const bool bad = !isWellFormed(formulas[i]);
    out.formulas.push_back({i + 1, workbookCell(formulas[i]),
                            bad ? "" : workbookCell(describeFormula(formulas[i], named)),
                            bad ? std::string(WORKBOOK_MALFORMED) : ""});
  }
  out.legend.push_back({std::string(WORKBOOK_LEGEND_HEADS[0]), std::string(WORKBOOK_LEGEND_HEADS[1])});
  for (const auto& [sign, meaning] : WORKBOOK_LEGEND) out.legend.push_back({std::string(sign), std::string(meaning)});
  out.pageHeader = workbookPageHeader(title.site, title.revision);
  out.pageFooter = std::string(WORKBOOK_PAGE_FOOTER);
  return out;
}

}  // namespace vostrel
