// What the page asks of the library after every change of it, kept for the
// library as it is and brought to the next one from the run of records that
// differs: a device added, saved or deleted reads that device alone, not
// the thousands around it.
//
// The records before and after the run are found by comparing the two
// lists' records, which share their members when unchanged, so telling
// them is a comparison of two pointers each.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/model/device.h"
#include "core/state/shared_list.h"

namespace vostrel {

// The devices of one zone: sensors, outputs, and all of them (a zone with
// other devices alone is still a zone).
struct ZoneCount {
  std::size_t sensors = 0, outputs = 0, devices = 0;
  friend bool operator==(const ZoneCount&, const ZoneCount&) = default;
};

// The zones by their text, in the order of its character codes.
using ZoneCounts = std::map<std::string, ZoneCount>;
ZoneCounts zoneCounts(const std::vector<Device>& devices);

// The positions, in library order, of the devices whose identifier is one
// of `wanted`, found in `ids` (each device's identifier in library order):
// a few are compared with each, more are hashed.
std::vector<std::size_t> positionsOf(const std::vector<std::string>& ids, const std::vector<std::string>& wanted);

class LibraryIndex {
 public:
  // Brings the index to `now`.
  void follow(const SharedList<Device>& now);
  // Each device's code, and its identifier, in library order.
  const std::vector<std::string>& codes() const { return codes_; }
  const std::vector<std::string>& ids() const { return ids_; }
  const ZoneCounts& zones() const { return zones_; }

 private:
  SharedList<Device> kept_;
  std::vector<std::string> codes_, ids_;
  ZoneCounts zones_;
};

}  // namespace vostrel
