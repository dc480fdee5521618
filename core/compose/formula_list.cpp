#include "core/compose/formula_list.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/model/ensure_device.h"
#include "core/model/formula_key.h"
#include "core/model/formula_term.h"
#include "core/model/join.h"
#include "core/model/parse_formula.h"
#include "core/model/same_text.h"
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

namespace {

template <class Text>
ListMarks marksOf(const std::vector<Text>& formulas) {
  ListMarks marks;
  std::vector<std::pair<std::string_view, std::string_view>> actions;
  // Each key's first position. A formula in order is its own key, and the
  // map views its text; the keys of the others are kept here.
  std::unordered_map<std::string_view, std::size_t> first;
  first.reserve(formulas.size());
  std::deque<std::string> keys;
  std::string room;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    const std::string_view f = formulas[i];
    std::string_view key = formulaKey(f, room);
    if (key.data() == room.data()) key = keys.emplace_back(room);
    marks.keys.push_back(std::hash<std::string_view>{}(key));
    const auto [at, isNew] = first.try_emplace(key, i);
    if (!isNew) {
      marks.dup.push_back(i);
      marks.dupOf.push_back(at->second);
    }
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

// Whether two texts of the lists before and after a change are the same:
// shared ones are, without a look at them.
bool same(const std::string& a, const std::string& b) { return sameText(a, b); }
bool same(const SharedText& a, const SharedText& b) { return a.sharedWith(b) || sameText(a, b); }

// The device codes a formula switches both ways; 0 for a malformed one.
std::size_t conflictsOf(std::string_view f, std::vector<std::pair<std::string_view, std::string_view>>& actions) {
  return isWellFormed(f) ? conflictsInWellFormed(f, actions) : 0;
}

// Positions of `marks` below `end` as they are, then `middle` (positions of
// the changed part, ascending), then those from `from` on moved by `shift`.
void carry(const std::vector<std::size_t>& marks, std::size_t end, std::size_t from, std::ptrdiff_t shift,
           const std::vector<std::size_t>& middle, std::vector<std::size_t>& out) {
  out.reserve(marks.size() + middle.size());
  auto at = marks.begin();
  for (; at != marks.end() && *at < end; ++at) out.push_back(*at);
  out.insert(out.end(), middle.begin(), middle.end());
  for (at = std::lower_bound(at, marks.end(), from); at != marks.end(); ++at)
    out.push_back(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*at) + shift));
}

template <class Text>
ListMarks marksAfter(const std::vector<Text>& before, const ListMarks& marksBefore, const std::vector<Text>& after) {
  // Up to this many texts changed (removed and added together) are read
  // alone; each costs a comparison with every formula.
  constexpr std::size_t CHANGED_LIMIT = 8;
  const std::size_t n0 = before.size(), n1 = after.size();
  std::size_t head = 0;
  while (head < n0 && head < n1 && same(before[head], after[head])) ++head;
  std::size_t tail = 0;
  while (tail < n0 - head && tail < n1 - head && same(before[n0 - 1 - tail], after[n1 - 1 - tail])) ++tail;
  const std::size_t end0 = n0 - tail, end1 = n1 - tail;  // the changed part: [head, end0) → [head, end1)
  if (head == end0 && head == end1) return marksBefore;
  if ((end0 - head) + (end1 - head) > CHANGED_LIMIT || marksBefore.keys.size() != n0) return marksOf(after);

  ListMarks marks;
  // The keys of the texts that left or came: a text with one of them may
  // have become, or stopped being, a copy.
  const std::hash<std::string_view> hash;
  std::vector<std::string> changed;
  std::vector<std::size_t> changedHashes;
  for (std::size_t i = head; i < end0; ++i) changed.push_back(formulaKey(before[i]));
  marks.keys.reserve(n1);
  marks.keys.assign(marksBefore.keys.begin(), marksBefore.keys.begin() + static_cast<std::ptrdiff_t>(head));
  for (std::size_t i = head; i < end1; ++i) {
    changed.push_back(formulaKey(after[i]));
    marks.keys.push_back(hash(changed.back()));
  }
  marks.keys.insert(marks.keys.end(), marksBefore.keys.begin() + static_cast<std::ptrdiff_t>(end0),
                    marksBefore.keys.end());
  for (const std::string& k : changed) changedHashes.push_back(hash(k));
  std::string room;
  const auto isChanged = [&](std::size_t i) {
    if (std::find(changedHashes.begin(), changedHashes.end(), marks.keys[i]) == changedHashes.end()) return false;
    const std::string_view key = formulaKey(after[i], room);
    return std::find(changed.begin(), changed.end(), key) != changed.end();
  };
  // The first earlier position with the same key, or `i`. Only texts whose
  // key hashes alike are keyed.
  std::string other;
  const auto firstCopy = [&](std::size_t i) {
    const std::string key = formulaKey(after[i]);
    for (std::size_t j = 0; j < i; ++j)
      if (marks.keys[j] == marks.keys[i] && formulaKey(after[j], other) == key) return j;
    return i;
  };
  std::vector<std::pair<std::string_view, std::string_view>> actions;
  std::size_t conflicts = marksBefore.conflicts;
  for (std::size_t i = head; i < end0; ++i) conflicts -= conflictsOf(before[i], actions);
  std::vector<std::size_t> bad, conflict;
  for (std::size_t i = head; i < end1; ++i) {
    if (!isWellFormed(after[i])) {
      bad.push_back(i);
      continue;
    }
    const std::size_t n = conflictsInWellFormed(after[i], actions);
    if (n > 0) conflict.push_back(i);
    conflicts += n;
  }
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(end1) - static_cast<std::ptrdiff_t>(end0);
  carry(marksBefore.bad, head, end0, shift, bad, marks.bad);
  carry(marksBefore.conflict, head, end0, shift, conflict, marks.conflict);
  marks.conflicts = conflicts;

  // Whether a text is a second or later copy depends on what comes before
  // it: the beginning keeps its marks; a text between, or one equal to a
  // text that left or came, is looked for again; the rest keep theirs. With
  // too many to look for, the list is read whole.
  // The positions looked for again, ascending: those between, then those
  // after with a changed key (found among the keys' numbers).
  std::vector<std::size_t> again;
  for (std::size_t i = head; i < end1; ++i) again.push_back(i);
  for (std::size_t i = end1; i < n1; ++i) {
    if (!isChanged(i)) continue;
    again.push_back(i);
    if (again.size() > 2 * CHANGED_LIMIT) return marksOf(after);
  }
  if (again.size() > 2 * CHANGED_LIMIT) return marksOf(after);
  auto old = std::lower_bound(marksBefore.dup.begin(), marksBefore.dup.end(), head);
  const auto kept = static_cast<std::size_t>(old - marksBefore.dup.begin());
  marks.dup.assign(marksBefore.dup.begin(), old);
  marks.dupOf.assign(marksBefore.dupOf.begin(), marksBefore.dupOf.begin() + static_cast<std::ptrdiff_t>(kept));
  auto next = again.begin();
  const auto lookFor = [&](std::size_t i) {
    const std::size_t j = firstCopy(i);
    if (j == i) return;
    marks.dup.push_back(i);
    marks.dupOf.push_back(j);
  };
  // The later copies before the change that stayed, each where the change
  // moved it, in order among those looked for again. One not looked for
  // again is unchanged and has no changed key: its first copy is where it
  // was, before the change or (moved along with it) after it.
  for (; old != marksBefore.dup.end(); ++old) {
    const std::size_t was = *old;
    if (was < end0) continue;  // it left the list
    const auto i = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(was) + shift);
    while (next != again.end() && *next < i) lookFor(*next++);
    if (next != again.end() && *next == i) {
      lookFor(*next++);
      continue;
    }
    const std::size_t j = marksBefore.dupOf[static_cast<std::size_t>(old - marksBefore.dup.begin())];
    marks.dup.push_back(i);
    marks.dupOf.push_back(j < head ? j : static_cast<std::size_t>(static_cast<std::ptrdiff_t>(j) + shift));
  }
  while (next != again.end()) lookFor(*next++);
  return marks;
}

}  // namespace

ListMarks listMarks(const std::vector<std::string>& formulas) { return marksOf(formulas); }

ListMarks listMarksAfter(const std::vector<std::string>& before, const ListMarks& marksBefore,
                         const std::vector<std::string>& after) {
  return marksAfter(before, marksBefore, after);
}

ListMarks listMarksAfter(const std::vector<SharedText>& before, const ListMarks& marksBefore,
                         const std::vector<SharedText>& after) {
  return marksAfter(before, marksBefore, after);
}

std::optional<std::size_t> copyOf(const ListMarks& marks, std::size_t i) {
  const auto at = std::lower_bound(marks.dup.begin(), marks.dup.end(), i);
  if (at == marks.dup.end() || *at != i) return std::nullopt;
  return marks.dupOf[static_cast<std::size_t>(at - marks.dup.begin())];
}

std::string withCopyNote(std::string reading, std::size_t first) {
  return std::move(reading) + " · как формула " + std::to_string(first + 1);
}

Edit addFormulas(const Lists& now, const std::vector<std::string>& list) {
  if (list.empty()) return refuse("Нечего добавлять (нет подходящих зон/устройств)");
  Edit e;
  Lists next = now;
  std::unordered_set<std::string> present;
  present.reserve(now.formulas.size() + list.size());
  for (const std::string& f : now.formulas) present.insert(formulaKey(f));
  std::size_t added = 0, dup = 0;
  for (const std::string& f : list) {
    if (present.insert(formulaKey(f)).second) {
      next.formulas.push_back(f);
      ++added;
    } else {
      ++dup;
    }
  }
  e.next = std::move(next);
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
  out.edit.toast = "Формула перенесена в редактор";
  out.edit.rows = true;
  out.rows = std::move(rows);
  return out;
}

Edit deleteFormula(const Lists& now, std::size_t index) {
  Edit e;
  Lists next = now;
  if (index < next.formulas.size()) next.formulas.erase(next.formulas.begin() + static_cast<std::ptrdiff_t>(index));
  e.next = std::move(next);
  return e;
}

Edit clearFormulas(const Lists& now) {
  Edit e;
  if (now.formulas.empty()) return e;
  Lists next = now;
  next.formulas.clear();
  e.next = std::move(next);
  return e;
}

std::optional<std::string> copyAllText(const std::vector<std::string>& formulas) {
  if (formulas.empty()) return std::nullopt;
  return join(formulas, "\n");
}

std::string clearFormulasQuestion() { return "Очистить список формул?"; }

}  // namespace vostrel
