#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// The largest identifier number that `continueSeq` takes: 2^53 - 1, so that
// the sequence it gives (the number plus one) never passes 2^53, the largest
// integer up to which the page's JavaScript could count exactly.
inline constexpr std::uint64_t MAX_ID_NUMBER = (std::uint64_t{1} << 53) - 1;

// The identifier "d{seq}" (`newId` of the working state hands out `seq` and
// raises it).
std::string formatId(std::uint64_t seq);

// The identifier sequence continued past every identifier of `devices`
// starting from `seq`: for each record in order, the digits of its
// `id` (every character other than 0-9 removed) read as a decimal number; when
// that number is at least `seq`, `seq` becomes the number plus one. A record
// without `id`, or whose `id` has no digit, changes nothing; so does one whose
// number is above MAX_ID_NUMBER (see identifiers.cpp).
std::uint64_t continueSeq(const std::vector<Device>& devices, std::uint64_t seq);

}  // namespace vostrel
