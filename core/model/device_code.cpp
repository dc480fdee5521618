#include "core/model/device_code.h"

#include "core/model/pad.h"

namespace vostrel {

std::string devCode(const Device& d) {
  const std::string& addr = d.get("addr");
  std::string code;
  code.reserve(10);
  code += pad(d.get("ppkp"), 2);
  code += pad(d.get("shs"), 1);
  code += pad(d.get("zone"), 2);
  // The wildcard is tested before padding: pad("*", 3) would be "00*".
  code += addr == "*" ? std::string("***") : pad(addr, 3);
  code += pad(d.get("type"), 2);
  return code;
}

}  // namespace vostrel
