// The stored forms of the working state's two lists, the device library and
// the formula list: JSON texts with no white space and non-ASCII letters
// written as they are, each record's members in its own order, kept under
// the keys below (the site record's and the commit record's are in
// working_copy.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/model/device.h"
#include "core/state/shared_text.h"

namespace vostrel {

inline constexpr const char* DEVICES_KEY = "dahua_devices_v1";
inline constexpr const char* FORMULAS_KEY = "dahua_formulas_v1";

std::string devicesToStored(const std::vector<Device>& devices);
std::string formulasToStored(const std::vector<std::string>& formulas);
std::string formulasToStored(const std::vector<SharedText>& formulas);

// How a stored text read as its list. A text that is missing, empty or only
// blanks, or whose JSON value is empty (null, false, 0, "") reads as an empty
// list without a fault: nothing is lost by starting empty. Any other text
// that is no JSON, or whose value is not a list, reads as an empty list with
// a fault; so does a list with elements of the wrong kind (a device that is
// no object, a formula that is no text), whose other elements are kept.
// A faulty text holds something the program could not take, and the next
// save of that list would replace it: the working state keeps a copy of it
// first (unreadable_copy.h).
enum class StoredFault { none, notJson, notList, records };

template <class Item>
struct StoredList {
  std::vector<Item> items;
  StoredFault fault = StoredFault::none;
  std::size_t elements = 0;  // elements of the stored list, taken or not
  std::size_t skipped = 0;   // elements of the wrong kind, passed over
};

// Members that are not texts are kept in their JSON text form.
StoredList<Device> readStoredDevices(const std::optional<std::string>& text);
StoredList<std::string> readStoredFormulas(const std::optional<std::string>& text);

// The same by the general JSON reader alone, which the two above use for
// any text not in the program's own form (that one stored_scan.h reads
// quickly), and against which they are checked.
StoredList<Device> readStoredDevicesGeneral(const std::optional<std::string>& text);
StoredList<std::string> readStoredFormulasGeneral(const std::optional<std::string>& text);

}  // namespace vostrel
