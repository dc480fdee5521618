#pragma once

#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// The check of a device entered by hand (the device form trims
// the texts first, this does not). One problem text per broken rule, in
// this order, empty when none: "имя", "ППКП 1–2 цифры", "ШС 1 цифра",
// "зона 1–2 цифры", "адрес 1–3 цифры или *", "тип". A missing member counts
// as an empty text. Types without a label (such as "08") are accepted.
std::vector<std::string> validDev(const Device& d);

}  // namespace vostrel
