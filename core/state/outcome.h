// What a change of the working state tells the page: what changed, the one
// short notice to show, and whether a step was taken.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/lists.h"

namespace vostrel {

// What a change touched, each a topic the page's views subscribe to: the
// device library, the formula list, the site (another site's lists taken in
// their place), the editor's rows (replaced by the operation's own).
enum class Topic { devices, formulas, site, rows };

std::string_view topicName(Topic t);

// What an operation decided, before anything happened. Without `next` it was
// refused (or had nothing to do) and nothing changes: no snapshot, no write.
// With `next`, one snapshot of the present state is taken and `next`
// replaces it; each list that differs from the present one is written and
// named among the outcome's topics (WorkingState::apply).
struct Edit {
  std::optional<Lists> next;
  std::string toast;  // shown when not empty, refused or not
  // The second half of a change the user answered a question in between
  // (adding a file's formulas after its devices): no snapshot of its own, so
  // one undo takes back both halves.
  bool sameStep = false;
  // The operation gives the editor new rows (a formula taken back into it).
  bool rows = false;
};

// What happened: what changed and the notice. The store is written
// afterwards (WorkingState::flush), which tells of a refused write itself.
struct Outcome {
  bool changed = false;
  std::vector<Topic> topics;
  std::string toast;

  bool touched(Topic t) const;
};

// A refusal that changes nothing, with its notice.
inline Edit refuse(std::string toast) {
  Edit e;
  e.toast = std::move(toast);
  return e;
}

}  // namespace vostrel
