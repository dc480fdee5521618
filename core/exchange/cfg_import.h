// Taking a panel's configuration file into the working state: its devices
// first, then, when the user says yes to the question, its formulas, both in
// one undo step.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/lists.h"
#include "core/state/outcome.h"

namespace vostrel {

// What the device half of the import decided, and what the page needs after
// it. Without `edit.next` the file was refused (`edit.toast` says why) and
// nothing else is set.
struct CfgImport {
  Edit edit;
  // The file's formulas whose exact text the list does not yet hold, in the
  // order of their first occurrence. When there is one, the page asks
  // `question` and, on yes, hands these to `addCfgFormulas`.
  std::vector<std::string> formulas;
  std::string question;  // empty when there is nothing to ask
  // The closing notice, without and with the formulas.
  std::string done;
  std::string doneWithFormulas;
};

// `importCfg`: `bytes` is the chosen file's content, or nothing when it could
// not be read ("Не удалось прочитать файл"). A file without a device entry is
// refused ("В файле не найдено устройств. Это точно FLASH.cfg с панели?")
// and its formulas are not looked at. Otherwise one undo step: each entry
// whose device code the library does not yet hold becomes a new record
// (ucToDevice, then a new identifier), the others are counted as skipped
// duplicates; the library is stored, and the device list, the editor's
// device lists and the formula are redrawn. The notice is left to the page,
// which shows it after the question.
CfgImport importCfg(const Lists& now, std::optional<std::string_view> bytes);

// The formulas the user accepted, appended in their order to the list as the
// second half of the import's undo step: the list is stored and redrawn.
// Nothing to append changes nothing.
Edit addCfgFormulas(const Lists& now, const std::vector<std::string>& formulas);

}  // namespace vostrel
