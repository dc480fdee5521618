#pragma once

#include <optional>
#include <string_view>

#include "core/model/device.h"

namespace vostrel {

// A device record without `id` from a panel's ten-digit code, used
// for FLASH.cfg and the ControlConfig database.
// `ucText` is the code's text form; every character other than 0-9 is
// removed ("*" and "#" too), "0"s are put in front up to 10 characters and
// the last 10 are kept, so the address is always three digits. The name is
// `cc` trimmed (see trim.h) when it is given and not blank, else the type's
// label (or "тип {type}"), a space and the address. Members in the order
// `ppkp`, `shs`, `zone`, `addr`, `type`, `name`.
Device ucToDevice(std::string_view ucText, std::optional<std::string_view> cc);

}  // namespace vostrel
