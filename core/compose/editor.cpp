#include "core/compose/editor.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "core/model/delay_limit.h"
#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/formula_key.h"
#include "core/model/formula_term.h"
#include "core/model/join.h"
#include "core/model/same_text.h"
#include "core/model/switched_on_and_off.h"
#include "core/state/library_index.h"

namespace vostrel {
namespace {

// Every term has 14 characters and one separator stands between neighbours, so n terms take 15n -
// 1: 13 terms give 194 and pass, 14 give 209 and draw the warning.
constexpr std::size_t kLongFormula = 200;

// The first record for each identifier the rows name: a row names its
// device by identifier. One pass over the library, holding only the few
// identifiers asked for, so a keystroke in the editor costs no copy of a
// site's thousands of identifiers.
class DeviceIndex {
 public:
  DeviceIndex(const std::vector<Device>& library, std::initializer_list<const std::vector<EditorRow>*> sides,
              const std::vector<std::string>* ids) {
    for (const auto* rows : sides)
      for (const EditorRow& r : *rows)
        if (!r.devId.empty()) byId_.try_emplace(r.devId, nullptr);
    if (ids) {
      std::vector<std::string> wanted;
      for (const auto& [id, d] : byId_) wanted.push_back(id);
      for (std::size_t i : positionsOf(*ids, wanted)) {
        const Device*& first = byId_.at((*ids)[i]);
        if (!first) first = &library[i];
      }
      return;
    }
    std::size_t left = byId_.size();
    for (const Device& d : library) {
      if (left == 0) break;
      const auto it = byId_.find(d.get("id"));
      if (it != byId_.end() && !it->second) {
        it->second = &d;
        --left;
      }
    }
  }
  const Device* find(const std::string& id) const {
    if (id.empty()) return nullptr;
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, const Device*> byId_;
};

RowTerm readRowTerm(const EditorRow& row, bool isAction, const DeviceIndex& index) {
  RowTerm t;
  t.isAction = isAction;
  t.op = row.op;
  t.dev = index.find(row.devId);
  if (!t.dev) return t;
  t.ok = true;
  // A delay past one byte is refused, never written as 255: the term stays
  // out of the formula, and its suffix shows no delay byte.
  t.delayTooLong = isAction && delayTooLong(row.delay);
  if (t.delayTooLong) {
    t.sfx = row.act + "--";
    return t;
  }
  t.sfx = isAction ? row.act + hex2(std::string_view(row.delay)) : std::string(TRIGGER_SUFFIX);
  t.code = devCode(*t.dev) + t.sfx;
  return t;
}

Side joinSide(const std::vector<EditorRow>& rows, bool isAction, const DeviceIndex& index) {
  Side side;
  side.count = rows.size();
  bool delayRefused = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    RowTerm t = readRowTerm(rows[i], isAction, index);
    if (!t.ok) side.errs.push_back("строка " + std::to_string(i + 1) + ": выберите устройство");
    if (t.delayTooLong && !delayRefused) side.errs.emplace_back(DELAY_TOO_LONG);
    delayRefused = delayRefused || t.delayTooLong;
    if (i > 0) side.str += t.op == "x" ? "x" : "+";
    if (t.ok && !t.delayTooLong) side.str += t.code;
    side.terms.push_back(std::move(t));
  }
  return side;
}

// The devices of a side's rows, told apart by identifier, in the order of
// their first row, with how often each stands there.
std::vector<std::pair<const Device*, int>> devicesByFirstRow(const Side& s) {
  std::vector<std::pair<const Device*, int>> seen;
  std::unordered_map<const Device*, std::size_t> at;
  for (const RowTerm& t : s.terms) {
    if (!t.ok) continue;
    // The value is the device's position in `seen`, taken before the append below, so the two must
    // stay in this order.
    auto [it, isNew] = at.try_emplace(t.dev, seen.size());
    if (isNew) seen.emplace_back(t.dev, 0);
    ++seen[it->second].second;
  }
  return seen;
}

TermPiece showTerm(const RowTerm& t) {
  TermPiece p;
  p.op = t.op == "x" ? "x" : "+";
  p.ok = t.ok;
  if (!t.ok) return p;
  p.name = t.dev->get("name");
  const std::string code = devCode(*t.dev);
  p.pref = code.substr(0, 3);
  p.zone = code.substr(3, 2);
  p.addr = code.substr(5, 3);
  p.type = code.substr(8, 2);
  p.sfx = t.sfx;
  return p;
}

std::string quoted(const Device* d) { return "«" + d->get("name") + "»"; }

}  // namespace

Side joinSide(const std::vector<EditorRow>& rows, bool isAction, const std::vector<Device>& library) {
  return joinSide(rows, isAction, DeviceIndex(library, {&rows}, nullptr));
}

std::vector<std::string> formulaWarnings(const Side& L, const Side& R) {
  std::vector<std::string> w;
  for (const RowTerm& t : L.terms)
    if (t.ok && isSounder(t.dev->get("type")))
      w.push_back("в триггерах " + quoted(t.dev) + " — это выход/оповещатель");
  for (const RowTerm& t : R.terms)
    if (t.ok && isSensor(t.dev->get("type"))) w.push_back("в действиях " + quoted(t.dev) + " — это датчик");

  // A row names its device by identifier, and DeviceIndex gives one record
  // per identifier: the record is the identifier's key.
  std::vector<std::pair<const Device*, std::string_view>> actions;
  // Bound by reference because `actions` keeps views of each `sfx`; a copied term would leave them
  // dangling.
  for (const RowTerm& t : R.terms)
    if (t.ok) actions.emplace_back(t.dev, t.sfx);
  for (const Device* dev : switchedOnAndOff(actions))
    w.push_back(quoted(dev) + " одновременно включается и выключается");
  for (const auto& [dev, n] : devicesByFirstRow(L))
    if (n > 1) w.push_back("триггеры: " + quoted(dev) + " повторяется");
  for (const auto& [dev, n] : devicesByFirstRow(R))
    if (n > 1) w.push_back("действия: " + quoted(dev) + " повторяется");
  return w;
}

namespace {

// Whether the list holds `formula` as it is.
bool listed(const std::vector<SharedText>& formulas, const std::string& formula, const std::vector<std::size_t>* keys) {
  if (!keys || keys->size() != formulas.size())
    return std::any_of(formulas.begin(), formulas.end(), [&](const SharedText& f) { return sameText(f, formula); });
  const std::size_t key = std::hash<std::string_view>{}(formulaKey(formula));
  for (std::size_t i = 0; i < formulas.size(); ++i)
    if ((*keys)[i] == key && sameText(formulas[i], formula)) return true;
  return false;
}

}  // namespace

EditorView composeFormula(const Lists& now, const EditorRows& rows, const std::vector<std::string>* ids,
                          const std::vector<std::size_t>* keys) {
  const DeviceIndex index(now.devices, {&rows.triggers, &rows.actions}, ids);
  const Side L = joinSide(rows.triggers, false, index);
  const Side R = joinSide(rows.actions, true, index);
  const std::string formula = L.str + "=" + R.str;
  const bool bothSides = L.count > 0 && R.count > 0;

  EditorView v;
  v.out = bothSides ? formula : "—";
  v.ready = bothSides;
  v.breakdown = bothSides;
  if (bothSides) {
    for (const RowTerm& t : L.terms) v.triggers.push_back(showTerm(t));
    for (const RowTerm& t : R.terms) v.actions.push_back(showTerm(t));
  }

  std::vector<std::string> errors;
  if (now.devices.empty()) errors.push_back("сначала добавьте устройства");
  errors.insert(errors.end(), L.errs.begin(), L.errs.end());
  errors.insert(errors.end(), R.errs.begin(), R.errs.end());
  if (!bothSides) errors.push_back("нужен минимум 1 триггер и 1 действие");

  if (!errors.empty()) {
    v.statusKind = "bad";
    v.statusText = "⚠ " + join(errors, " · ");
    return v;
  }
  // Formula text is ASCII (codes are padded to digits, "*" and "#"), so its
  // length in bytes is its length in characters.
  const std::string chars = std::to_string(formula.size());
  v.statusKind = "ok";
  v.statusText = "✔ Готово: " + std::to_string(L.count + R.count) + " терм., " + chars + " симв.";
  v.warnings = formulaWarnings(L, R);
  if (listed(now.formulas, formula, keys)) v.warnings.push_back("такая формула уже есть в списке");
  if (formula.size() > kLongFormula)
    v.warnings.push_back("очень длинная формула (" + chars + " симв.) — проверьте лимит панели");
  return v;
}

Edit addToList(const Lists& now, const EditorRows& rows, const std::vector<std::string>* ids) {
  const DeviceIndex index(now.devices, {&rows.triggers, &rows.actions}, ids);
  const Side L = joinSide(rows.triggers, false, index);
  const Side R = joinSide(rows.actions, true, index);
  if (!L.errs.empty() || !R.errs.empty() || L.count == 0 || R.count == 0)
    return refuse("Сначала исправьте ошибки в формуле");
  Edit e;
  Lists next = now;
  next.formulas.push_back(L.str + "=" + R.str);
  e.next = std::move(next);
  e.toast = "Добавлено в список";
  return e;
}

std::string moreFoundNote(std::size_t more) { return "… и ещё " + std::to_string(more) + ": уточните фильтр"; }

}  // namespace vostrel
