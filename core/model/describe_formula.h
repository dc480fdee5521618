#pragma once

#include <string>
#include <string_view>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// A device code told in words. The name of the first device of `library`
// whose code (devCode) is exactly `code`; otherwise
// "{label} зона {zone} адр {address}" from the code's zone (positions 4-5),
// address (6-8) and type (9-10), the label being the type's or "тип {type}",
// with every "*" of that text written as "∗" (U+2217) so that wildcards read
// as such. Panel and loop are not told. A code shorter than ten characters
// gives the pieces it has (possibly empty). Plain text: the page escapes it.
std::string describeCode(std::string_view code, const std::vector<Device>& library);

// Formula text told in words: the trigger terms joined by " И " (operator
// "x") or " ИЛИ " (operator "+"), " → ", then the action terms joined the same
// way, each action followed by " (выкл)" when its action code is "00" and by
// " +{seconds}с" when its delay is not zero. Text that is not well formed
// (well_formed.h) is told as MALFORMED_FORMULA, never as a partial reading.
// Plain text: the page escapes it.
std::string describeFormula(std::string_view f, const std::vector<Device>& library);

// The library's names by device code, the first device of each code, made
// once for telling many formulas: each code is then found by hashing rather
// than by a walk of the library.
class DeviceNames {
 public:
  explicit DeviceNames(const std::vector<Device>& library);
  // Adds the names of the devices the formulas name and are not known yet
  // (the few on screen), by one walk of the library when there are any: a
  // change of a large library then costs a walk, not a map of every device.
  // `codes`, when given, holds each device's code in library order, so the
  // walk compares texts rather than making every device's code.
  void lookUp(const std::vector<Device>& library, std::span<const std::string> formulas,
              const std::vector<std::string>* codes = nullptr);
  // The name of the first device with this code, or nothing.
  const std::string* find(std::string_view code) const;

 private:
  // Nothing for a code known to be no device's.
  std::unordered_map<std::string, std::optional<std::string>> names_;
};

// The same texts as above, with the names looked up in `names`.
std::string describeCode(std::string_view code, const DeviceNames& names);
std::string describeFormula(std::string_view f, const DeviceNames& names);

}  // namespace vostrel
