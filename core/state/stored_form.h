// The stored forms of the working state: JSON texts with no white space and
// non-ASCII letters written as they are, each record's members in its own
// order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

inline constexpr const char* DEVICES_KEY = "dahua_devices_v1";
inline constexpr const char* FORMULAS_KEY = "dahua_formulas_v1";

std::string devicesToStored(const std::vector<Device>& devices);
std::string formulasToStored(const std::vector<std::string>& formulas);

// Reading is forgiving: a missing value, text that is no JSON, an empty value
// (null, false, 0, "") and anything that is not a list give an empty list.
// Elements are taken as they are: members that are not texts are kept in
// their JSON text form; elements of the wrong kind (a device that is no
// object, a formula that is no text) are passed over, since nothing the page
// writes has them.
std::vector<Device> devicesFromStored(const std::optional<std::string>& text);
std::vector<std::string> formulasFromStored(const std::optional<std::string>& text);

}  // namespace vostrel
