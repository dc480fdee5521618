#include "core/state/outcome.h"

#include <algorithm>

namespace vostrel {

std::string_view topicName(Topic t) {
  switch (t) {
    case Topic::devices: return "devices";
    case Topic::formulas: return "formulas";
    case Topic::site: return "site";
    case Topic::rows: return "rows";
  }
  return "";
}

bool Outcome::touched(Topic t) const { return std::find(topics.begin(), topics.end(), t) != topics.end(); }

}  // namespace vostrel
