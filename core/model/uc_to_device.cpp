/*
 * Turns a panel code into a device record: the digits are brought to ten, cut at fixed positions,
 * and the type and address just stored serve the fallback name.
 */
#include "core/model/uc_to_device.h"

#include <string>

#include "core/model/device_types.h"
#include "core/model/trim.h"

namespace vostrel {

Device ucToDevice(std::string_view ucText, std::optional<std::string_view> cc) {
  std::string digits;
  for (char c : ucText)
    if (c >= '0' && c <= '9') digits.push_back(c);
  if (digits.size() < 10) digits.insert(0, 10 - digits.size(), '0');
  const std::string code = digits.substr(digits.size() - 10);

  Device d;
  // For example "110200308" is padded to "0110200308" and gives ppkp "01", shs "1", zone "02",
  // addr "003", type "08".
  d.set("ppkp", code.substr(0, 2));
  d.set("shs", code.substr(2, 1));
  d.set("zone", code.substr(3, 2));
  d.set("addr", code.substr(5, 3));
  d.set("type", code.substr(8, 2));

  std::string_view name = cc ? trim(*cc) : std::string_view();
  if (!name.empty())
    d.set("name", std::string(name));
  else
    d.set("name", labelOrFallback(d.get("type")) + " " + d.get("addr"));
  return d;
}

}  // namespace vostrel
