#include "core/state/library_index.h"

#include <algorithm>

#include "core/model/device_code.h"
#include "core/model/device_types.h"

namespace vostrel {
namespace {

void count(ZoneCounts& zones, const Device& d, int by) {
  ZoneCount& z = zones[d.get("zone")];
  const std::string& type = d.get("type");
  z.devices += by;
  if (isSensor(type)) z.sensors += by;
  else if (isSounder(type)) z.outputs += by;
}

}  // namespace

ZoneCounts zoneCounts(const std::vector<Device>& devices) {
  ZoneCounts zones;
  for (const Device& d : devices) count(zones, d, 1);
  return zones;
}

void LibraryIndex::follow(const SharedList<Device>& now) {
  if (now == kept_) return;
  const std::vector<Device>& before = kept_.get();
  const std::vector<Device>& after = now.get();
  // The run that differs: before[start, endBefore) became after[start, endAfter).
  std::size_t start = 0;
  const std::size_t shorter = std::min(before.size(), after.size());
  while (start < shorter && before[start] == after[start]) ++start;
  std::size_t endBefore = before.size(), endAfter = after.size();
  while (endBefore > start && endAfter > start && before[endBefore - 1] == after[endAfter - 1]) {
    --endBefore;
    --endAfter;
  }
  for (std::size_t i = start; i < endBefore; ++i) {
    const auto z = zones_.find(before[i].get("zone"));
    count(zones_, before[i], -1);
    if (z->second.devices == 0) zones_.erase(z);
  }
  std::vector<std::string> made;
  made.reserve(endAfter - start);
  for (std::size_t i = start; i < endAfter; ++i) {
    made.push_back(devCode(after[i]));
    count(zones_, after[i], 1);
  }
  const auto at = codes_.begin() + static_cast<std::ptrdiff_t>(start);
  codes_.erase(at, codes_.begin() + static_cast<std::ptrdiff_t>(endBefore));
  codes_.insert(codes_.begin() + static_cast<std::ptrdiff_t>(start), std::make_move_iterator(made.begin()),
                std::make_move_iterator(made.end()));
  kept_ = now;
}

}  // namespace vostrel
