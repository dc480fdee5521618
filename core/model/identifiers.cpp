#include "core/model/identifiers.h"

#include <optional>
#include <string_view>

namespace vostrel {
namespace {

// The number formed by the digits of `id`, or nothing when it has no digit or
// the number is above MAX_ID_NUMBER.
//
// Why the bound: the page's JavaScript read such a number as a double, which
// is exact only up to 2^53. Past that, the number read is not the one
// written, and "number plus one" rounds back to the number itself, so the
// next identifier would repeat an existing one. Passing such an identifier
// over keeps the sequence where every value is exact (at most 2^53) and
// cannot collide with the passed-over record, whose number stays far above.
std::optional<std::uint64_t> idNumber(std::string_view id) {
  bool any = false;
  std::uint64_t n = 0;
  for (char c : id) {
    if (c < '0' || c > '9') continue;
    any = true;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Leading zeros keep n at 0, so any number of them is read.
    if (n > (MAX_ID_NUMBER - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  if (!any) return std::nullopt;
  return n;
}

}  // namespace

std::string formatId(std::uint64_t seq) { return "d" + std::to_string(seq); }

std::uint64_t continueSeq(const std::vector<Device>& devices, std::uint64_t seq) {
  for (const Device& d : devices) {
    if (!d.has("id")) continue;
    if (auto n = idNumber(d.get("id")); n && *n >= seq) seq = *n + 1;
  }
  return seq;
}

}  // namespace vostrel
