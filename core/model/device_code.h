#pragma once

#include <string>

#include "core/model/device.h"

namespace vostrel {

// The ten-character device code: `ppkp` padded to 2, `shs` to 1,
// `zone` to 2, the address ("***" when it is exactly "*", else padded to 3),
// `type` to 2. A missing member counts as an empty text, which pads to zeros
// (as JavaScript's String(undefined) does).
std::string devCode(const Device& d);

}  // namespace vostrel
