/*
 * Searches the library by full device code and, failing that, cuts the code into a new record at
 * the fixed positions that `devCode` joins.
 */
#include "core/model/ensure_device.h"

#include <string>

#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/identifiers.h"

namespace vostrel {
namespace {

// The bound check matters because `substr` throws when `pos` lies past the end.
std::string piece(std::string_view code, std::size_t pos, std::size_t len) {
  return pos < code.size() ? std::string(code.substr(pos, len)) : std::string();
}

}  // namespace

const Device& ensureDeviceForCode(std::string_view code, std::vector<Device>& library,
                                  std::uint64_t& seq) {
  for (const Device& d : library)
    if (devCode(d) == code) return d;

  const std::string zone = piece(code, 3, 2);
  const std::string rawAddr = piece(code, 5, 3);
  const std::string type = piece(code, 8, 2);
  const bool everyAddress = rawAddr == "***";
  const std::string label = labelOrFallback(type);

  Device d;
  // The number is used up only when a record is made; a found device leaves `seq` alone.
  d.set("id", formatId(seq));
  ++seq;
  d.set("ppkp", piece(code, 0, 2));
  d.set("shs", piece(code, 2, 1));
  d.set("zone", zone);
  // `devCode` widens a lone "*" back to "***", so "01102***01" is found next time; its name is
  // "зона 02 дымовой".
  d.set("addr", everyAddress ? "*" : rawAddr);
  d.set("type", type);
  d.set("name", everyAddress ? "зона " + zone + " " + label : label + " " + rawAddr);
  library.push_back(std::move(d));
  return library.back();
}

}  // namespace vostrel
