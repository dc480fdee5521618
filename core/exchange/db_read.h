// Devices and formulas read out of ControlConfig's database, merged into the
// working state: devices whose code the library lacks, formulas whose exact
// text the list lacks, in the database's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/state/lists.h"
#include "core/state/outcome.h"

namespace vostrel {

struct DbMerge {
  Edit edit;               // always one undo step, both lists stored
  std::string resultLine;  // "✔ Из прибора «{name}»: устройств +{n}, формул +{m}"
};

// `devices` holds (DeviceUC, DeviceCC) pairs flat: uc, cc, uc, cc, …; a
// last unpaired text is taken with an empty name.
DbMerge mergeDbRead(const Lists& now, std::string_view controlName, const std::vector<std::string>& formulas,
                    const std::vector<std::string>& devices);

}  // namespace vostrel
