// The formula list: its standing check for duplicates, conflicts and
// malformed formulas, the merge without duplicates, taking a formula back
// into the editor, deleting and clearing, and the text of the whole list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compose/editor.h"
#include "core/state/lists.h"
#include "core/state/outcome.h"

namespace vostrel {

// The check line under the list's heading (`listIssues`). Empty text and
// plain style for an empty list; "bad" when there is any duplicate, conflict
// or malformed formula (well_formed.h): "⚠ дубликатов: {d} · конфликтов
// (вкл+выкл одного): {c}", followed by " · неверных: {n}" when n formulas
// are malformed; "ok" and "✔ Проблем не найдено" otherwise. Every text counts for
// duplicates; only well-formed ones are read for conflicts. Duplicates are
// counted by hashing each formula's key (formula_key.h), conflicts per formula over its own action terms:
// linear in the size of the list.
struct ListCheck {
  std::string text;
  std::string kind;  // "", "ok" or "bad"
};
ListCheck listIssues(const std::vector<std::string>& formulas);

// The items the list marks, each by its positions, ascending: `dup` a
// second or later copy of a formula (the same text, or the same terms in
// another order on a side: formula_key.h), with `dupOf` beside it holding
// the position of the first copy; `conflict` a formula that switches one
// device code both on and off, `bad` a malformed formula (told as
// MALFORMED_FORMULA; never read for conflicts).
// `conflicts` counts the device codes switched both ways, over all formulas.
struct ListMarks {
  std::vector<std::size_t> dup, conflict, bad;
  std::vector<std::size_t> dupOf;
  std::size_t conflicts = 0;
  // Each formula's key (formula_key.h) hashed, in list order: a later
  // change finds the texts with a changed key by comparing numbers.
  std::vector<std::size_t> keys;
};
ListMarks listMarks(const std::vector<std::string>& formulas);
// The marks of `after`, the same as listMarks(after), found from the marks
// of `before` when the two lists differ in one stretch of at most 8 texts,
// those removed and those added together (an add at the end, a delete, an
// undo or redo of either, a formula taken into the editor): the lists'
// common beginning and end keep their marks, and only the texts between,
// and the formulas with the same key as those texts, are read. Any larger
// change, or one that leaves more than 16 formulas to look for again, is
// read whole. Linear in the list's size, but with a comparison of two
// numbers per formula (and of keys, for those whose key hashes alike) in
// place of a hash and a reading.
ListMarks listMarksAfter(const std::vector<std::string>& before, const ListMarks& marksBefore,
                         const std::vector<std::string>& after);
// The same over the formula list as the working state keeps it, where the
// texts a change left as they were are told by their shared storage (from
// an empty list with no marks, it reads the whole list).
ListMarks listMarksAfter(const std::vector<SharedText>& before, const ListMarks& marksBefore,
                         const std::vector<SharedText>& after);
// The position of the first copy of the formula at `i`, when it is a later
// copy; and its reading with that told: "{reading} · как формула {k}", {k}
// counting from 1.
std::optional<std::size_t> copyOf(const ListMarks& marks, std::size_t i);
std::string withCopyNote(std::string reading, std::size_t first);
// The check line of a list of `count` formulas with these marks.
ListCheck listCheck(std::size_t count, const ListMarks& marks);

// `addFormulas`: nothing to merge gives "Нечего добавлять (нет подходящих
// зон/устройств)" and no undo step; otherwise one undo step, every text not
// yet in the list (nor earlier in this merge), nor the same formula with its
// terms in another order, appended, and
// "Добавлено формул: {add}" with " · дублей {dup}" when there were any.
Edit addFormulas(const Lists& now, const std::vector<std::string>& list);

// `editFormula`: the formula at `index` leaves the list and its terms come
// back as editor rows, each naming the library's device for its code (made
// when missing), and "Формула перенесена в редактор". A malformed formula
// (without "=", or anything else that is not well formed) stays where it is:
// "Не удалось разобрать формулу". An index outside the list does nothing.
struct FormulaTaken {
  Edit edit;
  std::optional<EditorRows> rows;  // the editor's new rows, when taken
};
FormulaTaken editFormula(const Lists& now, std::size_t index);

// Deleting one formula (no question, no notice; an index outside the list
// changes nothing); clearing the list after the user said yes (nothing at
// all for an empty list).
Edit deleteFormula(const Lists& now, std::size_t index);
Edit clearFormulas(const Lists& now);

// Every formula in list order, one per line; nothing for an empty list
// (which the copy tells as LIST_EMPTY).
std::optional<std::string> copyAllText(const std::vector<std::string>& formulas);
// The same of the list as the working state keeps it.
template <class Text>
std::optional<std::string> copyAllText(const SharedList<Text>& formulas) {
  if (formulas.empty()) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (i > 0) text += '\n';
    text += std::string_view(formulas[i]);
  }
  return text;
}

// The question before the whole list is cleared.
std::string clearFormulasQuestion();

}  // namespace vostrel
