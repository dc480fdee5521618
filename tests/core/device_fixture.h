#pragma once

// Device records for core's tests, made as the device form makes them.

#include <string>
#include <utility>

#include "core/model/device.h"

namespace vostrel {

// Where a device stands besides its zone and address, and its id when the
// record has one.
struct DevicePlace {
  std::string ppkp = "01";
  std::string shs = "2";
  std::string id = {};
};

// A device with its members in the form's order: name, panel, loop, zone,
// address, type, then the id when one is given. Panel 01, loop 2 unless told.
inline Device dev(std::string name, std::string zone, std::string addr, std::string type, DevicePlace at = {}) {
  Device d{{"name", std::move(name)}, {"ppkp", std::move(at.ppkp)}, {"shs", std::move(at.shs)},
           {"zone", std::move(zone)}, {"addr", std::move(addr)},   {"type", std::move(type)}};
  if (!at.id.empty()) d.set("id", std::move(at.id));
  return d;
}

}  // namespace vostrel
