// The commissioning test sheet: what the inspector trips at acceptance and
// what must follow, with a box to tick and room for a remark on every line,
// and the lines to sign. One table for each trigger side of the list: the
// formulas whose trigger sides name the same codes (in any order, however
// joined) share it, and each of their effects stands in it once, with the
// numbers of the formulas that give it. So the sheet grows with the
// formulas' terms, never with causes times effects. Reads the list and the
// library, changes nothing; every text is plain text, the page escapes it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// A code as the sheet names it (as the cause-and-effect matrix does, a
// group term with its panel, loop and the devices it covers), with the
// code itself.
struct SheetTerm {
  std::string name;
  std::string code;
};

// One line of a table: an effect, what it must do and when, under which
// condition of the cause ("" for a cause of one code, "любая" when one of
// the cause's codes is enough, "все вместе" for an AND), and the formulas
// that ask it ("4" or "4, 17").
struct SheetEffect {
  std::string name;
  std::string code;
  std::string action;  // "вкл" or "выкл"
  std::string delay;   // seconds, "0" when at once
  std::string condition;
  std::string formulas;
};

// A table: "Формула {k}" or "Формулы {k}, {m}…", its cause (the trigger
// side's codes, each once, in the order of its first formula) and its
// effects (in list order, each side's own order within a formula; one line
// for each distinct effect, action, delay and condition).
struct SheetTable {
  std::string heading;
  std::vector<SheetTerm> cause;
  std::vector<SheetEffect> effects;
};

// Tables in the order of their first formula. Malformed formulas are left
// out and counted in `malformedNote` ("Неверных формул не учтено: {n}").
// `rows` counts the effect lines of every table; `pages` is the sheet's
// length on A4 paper as its print style lays it out, estimated from what it
// holds; `question` is "Лист проверки займёт около {pages} страниц.
// Печатать?" when that is above PAGES_TO_ASK, empty otherwise.
struct TestSheet {
  std::string title;       // "Лист проверки"
  std::string causeLabel;  // "Причина:"
  std::vector<std::string> columns;
  std::vector<std::string> signers;     // who signs, one line each
  std::vector<std::string> signFields;  // what each line is for, under its blanks
  std::vector<SheetTable> tables;
  std::string empty;  // EMPTY_FORMULA_LIST for an empty list
  std::string malformedNote;
  std::size_t rows = 0;
  std::size_t pages = 1;
  std::string question;
};

inline constexpr std::size_t PAGES_TO_ASK = 500;

// The question before printing a sheet of `pages`: "Лист проверки займёт
// около {pages} страниц. Печатать?" above PAGES_TO_ASK, empty up to it.
std::string printQuestion(std::size_t pages);

TestSheet testSheet(const std::vector<std::string>& formulas, const std::vector<Device>& devices);

}  // namespace vostrel
