// What a change of the working state tells the page: which views to redraw,
// the one short notice to show, and the store writes that were refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/lists.h"

namespace vostrel {

// The views that show the working state, each redrawn as a whole by the
// page's redraw of the name `viewName` gives: the device card (and the
// wizard's zone line), the device lists of the editor's rows, the formula
// list, and the editor's composed formula with its status line and warnings
// (the page's `update`).
enum class View { renderDevices, refreshSelects, renderFormulas, updateFormula };

inline constexpr View ALL_VIEWS[] = {View::renderDevices, View::refreshSelects, View::renderFormulas,
                                     View::updateFormula};

std::string_view viewName(View v);

// The two stored lists, written in the order an operation names them.
enum class Stored { devices, formulas };

// What an operation decided, before anything happened. Without `next` it was
// refused (or had nothing to do) and nothing changes: no snapshot, no write.
// With `next`, one snapshot of the present state is taken, `next` replaces
// it, and each list of `store` is written, in that order, even when `next`
// equals the present state. `redraw` names the views that show what changed;
// the editor's formula (`update`), which reads both lists, is recomputed
// after every change whether named or not (WorkingState::apply).
struct Edit {
  std::optional<Lists> next;
  std::vector<Stored> store;
  std::vector<View> redraw;
  std::string toast;  // shown when not empty, refused or not
  // The second half of a change the user answered a question in between
  // (adding a file's formulas after its devices): no snapshot of its own, so
  // one undo takes back both halves.
  bool sameStep = false;
};

// What happened: the views to redraw and the notice. The store is written
// afterwards (WorkingState::flush), which tells of a refused write itself.
struct Outcome {
  bool changed = false;
  std::vector<View> redraw;
  std::string toast;
};

// A refusal that changes nothing, with its notice.
inline Edit refuse(std::string toast) {
  Edit e;
  e.toast = std::move(toast);
  return e;
}

}  // namespace vostrel
