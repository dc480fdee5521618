// The controls of a database image and the user's choice among them.
#include "core/exchange/db/control_db.h"

#include <algorithm>
#include <limits>

#include "core/exchange/db/statement.h"
#include "core/exchange/db_texts.h"
#include "core/model/leading_integer.h"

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
  for (std::size_t i = 0; i < controls.size(); ++i)
    prompt += std::to_string(i + 1) + ") " + controls[i].name + "\n";
  prompt += PROMPT_TAIL;
  return prompt;
}

std::optional<std::size_t> pickControl(std::string_view answer, std::size_t count) {
  // Read with a limit past every place, so a long run of digits is still
  // too large rather than wrapping round into range.
  constexpr std::size_t MOST = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max() - 1);
  const auto limit = static_cast<std::int64_t>(std::min(count, MOST)) + 1;
  const std::optional<std::int64_t> n = leadingInteger(answer, limit);
  if (!n || *n < 1 || *n > static_cast<std::int64_t>(std::min(count, MOST))) return std::nullopt;
  return static_cast<std::size_t>(*n - 1);
}

}  // namespace vostrel::db
