// The cause-and-effect matrix as a workbook an inspector prints and reads:
// every sheet's rows as texts, the lines that head the matrix and every
// printed page, and the legend of what a cell says. How it looks on paper
// (borders, colours, the page's setup) is the page's to lay out; what it
// says is made here. Reads the list and the library, changes nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// What heads the workbook: the site's name as the documents show it, its
// revision ("Редакция 3 от 14.12.2026") and the day it is made (14.12.2026).
struct CeWorkbookTitle {
  std::string site;
  std::string revision;
  std::string date;
};

// One line of the formulas sheet: the formula's place in the list from 1,
// its text, its reading in words and a remark ("неверная запись", with no
// reading, for a formula that is not well formed).
struct CeWorkbookFormula {
  std::size_t number = 0;
  std::string text;
  std::string words;
  std::string remark;
};

using TextRows = std::vector<std::vector<std::string>>;

struct CeWorkbook {
  // The sheets in order: the matrix, the formulas, the legend.
  std::vector<std::string> sheets;
  // The lines above the matrix: the document's title, the site, the
  // revision, the date, how to read the matrix, and the malformed formulas
  // left out when there are some.
  std::vector<std::string> title;
  // `headRows` rows of effects' names and codes over `headColumns` columns
  // of causes' names and codes, the corner and "Код" at their meeting;
  // then one row per cause, a cell per effect ("" where nothing links them).
  TextRows matrix;
  std::size_t headRows = 2;
  std::size_t headColumns = 2;
  std::vector<std::string> formulaHeads;
  std::vector<CeWorkbookFormula> formulas;
  // The legend sheet: its heads, then one row per sign.
  TextRows legend;
  // Every printed page's head and foot, in the workbook's own codes (&L,
  // &C, &R for the parts, &P and &N for the page and the pages).
  std::string pageHeader;
  std::string pageFooter;
};

CeWorkbook ceWorkbook(const std::vector<std::string>& formulas, const std::vector<Device>& devices,
                      const CeWorkbookTitle& title);

}  // namespace vostrel
