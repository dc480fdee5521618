#include "core/compose/formula_list.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/model/ensure_device.h"
#include "core/model/formula_term.h"
#include "core/model/join.h"
#include "core/model/parse_formula.h"
#include "core/model/switched_on_and_off.h"
#include "core/model/well_formed.h"

namespace vostrel {
namespace {

// Device codes of one formula's action terms, as written (a wildcard code
// is a key of its own), that are switched both on and off.
std::size_t conflictsIn(const ParsedFormula& f) {
  std::vector<std::pair<std::string_view, std::string_view>> actions;
  actions.reserve(f.R.size());
  for (const Term& t : f.R) actions.emplace_back(t.code, t.sfx);
  return switchedOnAndOff(actions).size();
}

}  // namespace

ListCheck listIssues(const std::vector<std::string>& formulas) {
  if (formulas.empty()) return {};
  std::size_t dups = 0, conf = 0, malformed = 0;
  std::unordered_set<std::string_view> distinct;
  distinct.reserve(formulas.size());
  for (const std::string& f : formulas) {
    if (!distinct.insert(f).second) ++dups;
    // A malformed formula is not read: what a lenient reading would make of
    // it is no formula of the panel's.
    if (!isWellFormed(f)) {
      ++malformed;
      continue;
    }
    conf += conflictsIn(*parseFormula(f));
  }
  if (dups == 0 && conf == 0 && malformed == 0) return {"✔ Проблем не найдено", "ok"};
  std::string text =
      "⚠ дубликатов: " + std::to_string(dups) + " · конфликтов (вкл+выкл одного): " + std::to_string(conf);
  if (malformed > 0) text += " · неверных: " + std::to_string(malformed);
  return {std::move(text), "bad"};
}

ListMarks listMarks(const std::vector<std::string>& formulas) {
  ListMarks marks;
  std::unordered_set<std::string_view> distinct;
  distinct.reserve(formulas.size());
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    const std::string& f = formulas[i];
    if (!distinct.insert(f).second) marks.dup.push_back(i);
    if (!isWellFormed(f))
      marks.bad.push_back(i);
    else if (conflictsIn(*parseFormula(f)) > 0)
      marks.conflict.push_back(i);
  }
  return marks;
}

Edit addFormulas(const Lists& now, const std::vector<std::string>& list) {
  if (list.empty()) return refuse("Нечего добавлять (нет подходящих зон/устройств)");
  Edit e;
  Lists next = now;
  std::unordered_set<std::string> present(now.formulas.begin(), now.formulas.end());
  std::size_t added = 0, dup = 0;
  for (const std::string& f : list) {
    if (present.insert(f).second) {
      next.formulas.push_back(f);
      ++added;
    } else {
      ++dup;
    }
  }
  e.next = std::move(next);
  e.store = {Stored::formulas};
  e.redraw = {View::renderFormulas};
  e.toast = "Добавлено формул: " + std::to_string(added);
  if (dup > 0) e.toast += " · дублей " + std::to_string(dup);
  return e;
}

FormulaTaken editFormula(const Lists& now, std::size_t index) {
  FormulaTaken out;
  if (index >= now.formulas.size()) return out;
  // A malformed formula would come into the editor as whatever a lenient
  // reading makes of part of it, while the formula itself is gone from the
  // list: it is refused like text without "=", and stays where it is.
  const std::string& text = now.formulas[index];
  if (!isWellFormed(text)) {
    out.edit = refuse("Не удалось разобрать формулу");
    return out;
  }
  const auto parsed = parseFormula(text);
  Lists next = now;
  next.formulas.erase(next.formulas.begin() + static_cast<std::ptrdiff_t>(index));
  EditorRows rows;
  auto rowFor = [&](const Term& t, bool first) {
    EditorRow r;
    r.devId = ensureDeviceForCode(t.code, next.devices, next.seq).get("id");
    if (!first) r.op = t.op == "x" ? "x" : "+";
    return r;
  };
  for (std::size_t i = 0; i < parsed->L.size(); ++i) rows.triggers.push_back(rowFor(parsed->L[i], i == 0));
  for (std::size_t i = 0; i < parsed->R.size(); ++i) {
    const Term& t = parsed->R[i];
    EditorRow r = rowFor(t, i == 0);
    r.act = t.sfx.starts_with("00") ? "00" : "01";
    r.delay = std::to_string(delaySeconds(t.sfx));
    rows.actions.push_back(std::move(r));
  }
  out.edit.next = std::move(next);
  out.edit.store = {Stored::formulas, Stored::devices};
  out.edit.redraw = {View::renderFormulas, View::renderDevices, View::refreshSelects};
  out.edit.toast = "Формула перенесена в редактор";
  out.rows = std::move(rows);
  return out;
}

Edit deleteFormula(const Lists& now, std::size_t index) {
  Edit e;
  Lists next = now;
  if (index < next.formulas.size()) next.formulas.erase(next.formulas.begin() + static_cast<std::ptrdiff_t>(index));
  e.next = std::move(next);
  e.store = {Stored::formulas};
  e.redraw = {View::renderFormulas};
  return e;
}

Edit clearFormulas(const Lists& now) {
  Edit e;
  if (now.formulas.empty()) return e;
  Lists next = now;
  next.formulas.clear();
  e.next = std::move(next);
  e.store = {Stored::formulas};
  e.redraw = {View::renderFormulas};
  return e;
}

std::optional<std::string> copyAllText(const std::vector<std::string>& formulas) {
  if (formulas.empty()) return std::nullopt;
  return join(formulas, "\n");
}

}  // namespace vostrel
