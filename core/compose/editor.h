// The trigger and action editor: what its rows compose, the status line,
// the warnings and the term-by-term breakdown, and adding the formula to the
// list. The rows live in the page; it hands their values over and draws
// what comes back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"
#include "core/state/lists.h"
#include "core/state/outcome.h"

namespace vostrel {

// One row's controls: the operator ("+" or "x"), the chosen device's
// identifier (empty for none) and, on the action side, the action code
// ("01" or "00") and the delay field's text.
struct EditorRow {
  std::string op = "+";
  std::string devId;
  std::string act = "01";
  std::string delay = "0";
};

struct EditorRows {
  std::vector<EditorRow> triggers;
  std::vector<EditorRow> actions;
};

// What reading one row gives (`readRowTerm`). Without a device only `op`
// and `isAction` mean anything.
struct RowTerm {
  bool ok = false;
  std::string op;
  bool isAction = false;
  const Device* dev = nullptr;  // into the library it was read against
  std::string sfx;              // 4 characters
  std::string code;             // the 14-character term
  bool delayTooLong = false;    // refused (DELAY_TOO_LONG): no term is written
};

// What joining one side gives (`joinSide`).
struct Side {
  std::string str;
  std::vector<RowTerm> terms;
  std::vector<std::string> errs;
  std::size_t count = 0;
};

Side joinSide(const std::vector<EditorRow>& rows, bool isAction, const std::vector<Device>& library);

// The advice on a composed formula, in the order the checks run.
std::vector<std::string> formulaWarnings(const Side& L, const Side& R);

// One piece of the breakdown (`showTerm`): a row without a device, or the
// device's name and the five parts of its term.
struct TermPiece {
  std::string op;  // drawn in front of every piece but the first of its side
  bool ok = false;
  std::string name, pref, zone, addr, type, sfx;
};

// Everything `update` draws.
struct EditorView {
  std::string out;         // the output box: the formula, or "—"
  bool ready = false;      // `out` is a formula
  std::string statusText;  // "⚠ …" or "✔ Готово: …"
  std::string statusKind;  // "bad" or "ok"
  std::vector<std::string> warnings;
  bool breakdown = false;  // both sides have rows
  std::vector<TermPiece> triggers, actions;
};

// `ids`, when given, holds each device's identifier in library order (see
// library_index.h), so the rows' devices are found without reading every
// record; the same for addToList. `keys`, when given, holds each formula's
// key hashed, in list order (ListMarks::keys in formula_list.h), so that
// only the formulas with the composed formula's key are compared with it.
EditorView composeFormula(const Lists& now, const EditorRows& rows, const std::vector<std::string>* ids = nullptr,
                          const std::vector<std::size_t>* keys = nullptr);

// What copying the composed formula tells while it is not ready.
inline constexpr std::string_view FORMULA_NOT_READY = "Формула не готова";

// `addToList`: refused with "Сначала исправьте ошибки в формуле" while a
// side has a row error or no row; otherwise appends the formula (also when
// the list holds it already), stores the list and redraws it.
Edit addToList(const Lists& now, const EditorRows& rows, const std::vector<std::string>* ids = nullptr);

// The first entry of a row's device list, for no device.
inline constexpr std::string_view NO_DEVICE_OPTION = "— выберите устройство —";

// A piece of the breakdown for a row without a device.
inline constexpr std::string_view UNCHOSEN_TERM = "— не выбрано —";

// The last entry of a row's device list when its filter found `more`
// devices than the list shows: "… и ещё {more}: уточните фильтр".
std::string moreFoundNote(std::size_t more);

}  // namespace vostrel
