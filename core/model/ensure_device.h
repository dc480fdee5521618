#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// The library's device for a code read from a formula, made when missing.
//
// The first device of `library` whose devCode is exactly `code`; otherwise a
// new record cut from the code, each piece unchanged ("*" and "#" kept, a
// zone of "**" too): `ppkp` positions 1-2, `shs` 3, `zone` 4-5, `addr` 6-8
// ("*" when they hold "***"), `type` 9-10. Its name is
// "зона {zone} {label}" for the address "*", else "{label} {address}", the
// label being the type's or "тип {type}". Its `id` is "d{seq}" and `seq` is
// raised by one. Members in the order `id`, `ppkp`, `shs`, `zone`, `addr`,
// `type`, `name`. The record is appended to `library`; nothing is stored and
// no undo snapshot is taken (the caller does both).
//
// For every code of ten code characters (what parseFormula gives), devCode
// of the new record is the code again, so a second call finds it. A shorter
// code is cut as far as it goes (missing pieces are empty texts) rather than
// refused: such a record's devCode is zero-padded and differs from the code.
//
// The reference is valid until `library` is next changed.
const Device& ensureDeviceForCode(std::string_view code, std::vector<Device>& library,
                                  std::uint64_t& seq);

}  // namespace vostrel
