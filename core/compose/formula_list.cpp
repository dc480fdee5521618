#include "core/compose/formula_list.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/model/ensure_device.h"
#include "core/model/formula_term.h"
#include "core/model/join.h"
#include "core/model/parse_formula.h"

namespace vostrel {
namespace {

// Device codes of one formula's action terms that are switched both on
// ("01") and off ("00"). A side holds a handful of terms, so a scan of the
// terms read so far is enough.
int conflictsIn(const ParsedFormula& f) {
  struct Seen {
    std::string_view code;
    bool on = false, off = false;
  };
  std::vector<Seen> seen;
  for (const Term& t : f.R) {
    auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.code == t.code; });
    if (it == seen.end()) it = seen.insert(seen.end(), Seen{t.code});
    const std::string_view act = std::string_view(t.sfx).substr(0, 2);
    it->on = it->on || act == "01";
    it->off = it->off || act == "00";
  }
  int n = 0;
  for (const Seen& s : seen) n += s.on && s.off;
  return n;
}

}  // namespace

ListCheck listIssues(const std::vector<std::string>& formulas) {
  if (formulas.empty()) return {};
  std::size_t dups = 0, conf = 0;
  std::unordered_set<std::string_view> distinct;
  distinct.reserve(formulas.size());
  for (const std::string& f : formulas) {
    if (!distinct.insert(f).second) ++dups;
    if (const auto parsed = parseFormula(f)) conf += conflictsIn(*parsed);
  }
  if (dups > 0 || conf > 0)
    return {"⚠ дубликатов: " + std::to_string(dups) + " · конфликтов (вкл+выкл одного): " + std::to_string(conf),
            "bad"};
  return {"✔ Проблем не найдено", "ok"};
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
  e.redraw = {View::renderFormulas, View::update};
  e.toast = "Добавлено формул: " + std::to_string(added);
  if (dup > 0) e.toast += " · дублей " + std::to_string(dup);
  return e;
}

FormulaTaken editFormula(const Lists& now, std::size_t index) {
  FormulaTaken out;
  if (index >= now.formulas.size()) return out;
  const auto parsed = parseFormula(now.formulas[index]);
  // Text with "=" but not one readable term would leave the editor empty
  // while the formula is gone from the list: it is refused like text
  // without "=", and stays where it is.
  if (!parsed || (parsed->L.empty() && parsed->R.empty())) {
    out.edit = refuse("Не удалось разобрать формулу");
    return out;
  }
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
