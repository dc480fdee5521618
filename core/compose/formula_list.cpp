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

// How many device codes of a well-formed formula's action terms, as
// written (a wildcard code is a key of its own), are switched both on and
// off. The text is read in place: its action side holds a term of 14
// characters every 15 (term and operator). `actions` is room the caller
// lends, so that a list of thousands reads without an allocation per formula.
std::size_t conflictsInWellFormed(std::string_view f,
                                  std::vector<std::pair<std::string_view, std::string_view>>& actions) {
  actions.clear();
  const std::string_view side = f.substr(f.find('=') + 1);
  for (std::size_t at = 0; at + 14 <= side.size(); at += 15)
    actions.emplace_back(side.substr(at, 10), side.substr(at + 10, 4));
  return switchedOnAndOff(actions).size();
}

}  // namespace

ListCheck listCheck(std::size_t count, const ListMarks& marks) {
  if (count == 0) return {};
  if (marks.dup.empty() && marks.conflicts == 0 && marks.bad.empty()) return {"✔ Проблем не найдено", "ok"};
  std::string text = "⚠ дубликатов: " + std::to_string(marks.dup.size()) +
                     " · конфликтов (вкл+выкл одного): " + std::to_string(marks.conflicts);
  if (!marks.bad.empty()) text += " · неверных: " + std::to_string(marks.bad.size());
  return {std::move(text), "bad"};
}

ListCheck listIssues(const std::vector<std::string>& formulas) {
  return listCheck(formulas.size(), listMarks(formulas));
}

ListMarks listMarks(const std::vector<std::string>& formulas) {
  ListMarks marks;
  std::vector<std::pair<std::string_view, std::string_view>> actions;
  std::unordered_set<std::string_view> distinct;
  distinct.reserve(formulas.size());
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    const std::string& f = formulas[i];
    if (!distinct.insert(f).second) marks.dup.push_back(i);
    // A malformed formula is not read: what a lenient reading would make of
    // it is no formula of the panel's.
    if (!isWellFormed(f)) {
      marks.bad.push_back(i);
      continue;
    }
    const std::size_t n = conflictsInWellFormed(f, actions);
    if (n > 0) marks.conflict.push_back(i);
    marks.conflicts += n;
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
    r.devId = ensureDeviceForCode(t.code, next.devices.edit(), next.seq).get("id");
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
