// What the tool works on at one moment: the device library, the formula list
// and the identifier sequence. Operations take the lists as they are and give
// the lists as they should become; the working state keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"
#include "core/model/identifiers.h"
#include "core/state/shared_list.h"
#include "core/state/shared_text.h"

namespace vostrel {

struct Lists {
  SharedList<Device> devices;         // library order is the order of addition
  SharedList<SharedText> formulas;    // equal texts may stand more than once
  std::uint64_t seq = 1;            // the number the next identifier carries

  // "d{seq}", then seq is raised by one.
  std::string newId() { return formatId(seq++); }

  friend bool operator==(const Lists&, const Lists&) = default;
};

// The notice of an action that needs a list with something in it (copying
// the formula list, exporting the library) asked of an empty one.
inline constexpr std::string_view LIST_EMPTY = "Список пуст";

}  // namespace vostrel
