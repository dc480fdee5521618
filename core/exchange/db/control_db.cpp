// The controls of a database image and the user's choice among them.
#include "core/exchange/db/control_db.h"

#include <algorithm>

#include "core/exchange/db/statement.h"
#include "core/exchange/db_texts.h"

namespace vostrel::db {

Controls listControls(const Image& image) {
  Statement st(image.handle(), "select ControlID,ControlName from ControlInfo");
  if (!st.ok()) return {{}, std::string(NOT_CONTROLCONFIG)};
  Controls out;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW)
    out.controls.push_back({columnValue(st.get(), 0), columnText(st.get(), 1)});
  // A table that cannot be read to its end is no list to choose from.
  if (rc != SQLITE_DONE) return {{}, std::string(NOT_CONTROLCONFIG)};
  if (out.controls.empty()) out.failure = NO_CONTROL;
  return out;
}

std::string controlPrompt(const std::vector<Control>& controls) {
  std::string prompt(PROMPT_HEAD);
  const std::size_t shown = std::min(controls.size(), PROMPT_SHOWN);
  for (std::size_t i = 0; i < shown; ++i) prompt += std::to_string(i + 1) + ") " + controls[i].name + "\n";
  if (shown < controls.size())
    prompt += "… и ещё " + std::to_string(controls.size() - shown) + " (номера " + std::to_string(shown + 1) + "–" +
              std::to_string(controls.size()) + ")\n";
  prompt += PROMPT_TAIL;
  return prompt;
}

}  // namespace vostrel::db
