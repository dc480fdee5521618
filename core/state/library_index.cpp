#include "core/state/library_index.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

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

std::vector<std::size_t> positionsOf(const std::vector<std::string>& ids, const std::vector<std::string>& wanted) {
  std::vector<std::size_t> at;
  if (wanted.empty()) return at;
  if (wanted.size() <= 4) {
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (std::find(wanted.begin(), wanted.end(), ids[i]) != wanted.end()) at.push_back(i);
    return at;
  }
  const std::unordered_set<std::string_view> set(wanted.begin(), wanted.end());
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (set.contains(ids[i])) at.push_back(i);
  return at;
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
  std::vector<std::string> codes, ids;
  codes.reserve(endAfter - start);
  ids.reserve(endAfter - start);
  for (std::size_t i = start; i < endAfter; ++i) {
    codes.push_back(devCode(after[i]));
    ids.push_back(after[i].get("id"));
    count(zones_, after[i], 1);
  }
  const auto splice = [&](std::vector<std::string>& kept, std::vector<std::string>& made) {
    const auto from = static_cast<std::ptrdiff_t>(start);
    kept.erase(kept.begin() + from, kept.begin() + static_cast<std::ptrdiff_t>(endBefore));
    kept.insert(kept.begin() + from, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
  };
  splice(codes_, codes);
  splice(ids_, ids);
  kept_ = now;
}

}  // namespace vostrel
