#include "core/compose/wizard.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/compose/group_order.h"
#include "core/model/delay_limit.h"
#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/formula_term.h"
#include "core/model/pad.h"

namespace vostrel {
namespace {

// The devices of one zone, split by role, each kind in library order.
struct ZoneDevices {
  std::vector<const Device*> sensors;
  std::vector<const Device*> outputs;
};

// The library grouped by zone once, with the zones sorted as text. Every
// generator looks zones up here instead of walking the library per zone.
class ZoneIndex {
 public:
  explicit ZoneIndex(const std::vector<Device>& devices) {
    for (const Device& d : devices) {
      const std::string& zone = d.get("zone");
      auto [slot, isNew] = zones_.try_emplace(zone);
      if (isNew) sorted_.push_back(zone);
      const std::string& type = d.get("type");
      if (isSensor(type))
        slot->second.sensors.push_back(&d);
      else if (isSounder(type))
        slot->second.outputs.push_back(&d);
    }
    // std::string compares by unsigned character code, byte by byte: for
    // the ASCII texts zones are, the order of their character codes.
    std::sort(sorted_.begin(), sorted_.end());
  }

  const std::vector<std::string>& sorted() const { return sorted_; }

  // The zone's devices; a zone the library does not have has none.
  const ZoneDevices& at(const std::string& zone) const {
    static const ZoneDevices none;
    const auto it = zones_.find(zone);
    return it == zones_.end() ? none : it->second;
  }

 private:
  std::unordered_map<std::string, ZoneDevices> zones_;
  std::vector<std::string> sorted_;
};

std::string actionSuffix(std::string_view delay) { return "01" + hex2(delay); }

// The distinct types of `devs`, in the order each first occurs.
std::vector<std::string_view> distinctTypes(const std::vector<const Device*>& devs) {
  std::vector<std::string_view> types;
  for (const Device* d : devs) {
    const std::string_view t = d->get("type");
    if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
  }
  return types;
}

// Compact terms of `devs` (address "*", the zone given): the devices
// grouped by panel and loop, groups in the order their first device stands
// in `devs`, and within each group one term per distinct type, in order of
// first occurrence. Panel and loop are compared as the term writes them
// (padded), so "1" and "01" are one panel.
std::string wildTerms(const std::vector<const Device*>& devs, std::string_view zone, std::string_view sfx) {
  std::vector<std::pair<std::string, std::vector<const Device*>>> loops;
  for (const Device* d : devs) {
    std::string key = pad(d->get("ppkp"), 2) + pad(d->get("shs"), 1);
    auto it = std::find_if(loops.begin(), loops.end(), [&](const auto& l) { return l.first == key; });
    if (it == loops.end()) it = loops.insert(loops.end(), {std::move(key), {}});
    it->second.push_back(d);
  }
  std::string out;
  for (const auto& [key, group] : loops) {
    const Device& first = *group.front();
    for (std::string_view type : distinctTypes(group)) {
      if (!out.empty()) out += '+';
      out += mkTerm(first.get("ppkp"), first.get("shs"), zone, "*", type, sfx);
    }
  }
  return out;
}

// The zone text of a neighbour number: at least two digits ("04").
std::string zoneOfNumber(long n) {
  std::string z = std::to_string(n);
  if (z.size() < 2) z.insert(0, 2 - z.size(), '0');
  return z;
}

// A zone text that is a whole decimal number ("03", "7"); nothing for "**",
// "", "1a". Texts longer than any zone are no number either.
bool zoneNumber(const std::string& zone, long& n) {
  if (zone.empty() || zone.size() > 9) return false;
  if (!std::all_of(zone.begin(), zone.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  n = std::stol(zone);
  return true;
}

}  // namespace

std::string zoneInfoTextOf(const ZoneCounts& zones) {
  if (zones.empty()) return "Нет устройств — импортируйте .cfg или добавьте.";
  std::string out = "Зон: " + std::to_string(zones.size()) + " — ";
  bool first = true;
  for (const auto& [zone, z] : zones) {
    if (!first) out += ", ";
    first = false;
    out += zone + " (" + std::to_string(z.sensors) + "дат/" + std::to_string(z.outputs) + "опов)";
  }
  return out;
}

std::string zoneInfoText(const std::vector<Device>& devices) { return zoneInfoTextOf(zoneCounts(devices)); }

std::vector<std::string> wizardZones(const std::vector<Device>& devices) { return ZoneIndex(devices).sorted(); }

MatrixSetup matrixSetup(const std::vector<Device>& devices) {
  MatrixSetup out;
  out.zones = wizardZones(devices);
  if (out.zones.empty()) {
    out.toast = "Нет устройств";
    return out;
  }
  out.caption = {"Отметьте: ", "датчики зоны", " (строка) → ", "оповещатели зоны", " (столбец)."};
  out.corner = "дат.\\опов.";
  return out;
}

std::string matrixCellLabel(std::string_view trigger, std::string_view action) {
  return "Датчики зоны " + std::string(trigger) + " → оповещатели зоны " + std::string(action);
}

std::string wizardDelayRefusal(std::string_view delay) {
  return delayTooLong(delay) ? std::string(DELAY_TOO_LONG) : std::string();
}

std::string sideStr(const std::vector<const Device*>& devs, std::string_view zone, bool wild, std::string_view sfx) {
  if (devs.empty()) return {};
  if (wild) return wildTerms(devs, zone, sfx);
  std::string out;
  for (const Device* d : devs) {
    if (!out.empty()) out += '+';
    out += devCode(*d);
    out += sfx;
  }
  return out;
}

std::vector<std::string> genZoneFormulas(const std::vector<Device>& devices, bool wild, std::string_view delay) {
  const ZoneIndex index(devices);
  const std::string act = actionSuffix(delay);
  std::vector<std::string> out;
  for (const std::string& zone : index.sorted()) {
    const ZoneDevices& z = index.at(zone);
    if (z.sensors.empty() || z.outputs.empty()) continue;
    out.push_back(sideStr(z.sensors, zone, wild, TRIGGER_SUFFIX) + "=" + sideStr(z.outputs, zone, wild, act));
  }
  return out;
}

std::vector<std::string> genNeighbors(const std::vector<Device>& devices, bool wild, std::string_view delay) {
  const ZoneIndex index(devices);
  const std::string act = actionSuffix(delay);
  std::set<long> numbers;
  for (const std::string& zone : index.sorted()) {
    long n = 0;
    if (zoneNumber(zone, n)) numbers.insert(n);
  }
  std::vector<std::string> out;
  for (const long n : numbers) {
    const std::string zone = zoneOfNumber(n);
    const ZoneDevices& here = index.at(zone);
    if (here.sensors.empty()) continue;
    std::vector<long> near;
    if (n >= 1) near.push_back(n - 1);
    near.push_back(n);
    if (n <= 98) near.push_back(n + 1);
    // Each neighbour's outputs written as that zone's own side: in compact
    // mode its wildcard terms carry its zone and the loop of its first
    // output; in full mode the devices' codes, zone by zone.
    std::string actions;
    for (const long m : near) {
      const std::string other = zoneOfNumber(m);
      const ZoneDevices& there = index.at(other);
      if (there.outputs.empty()) continue;
      if (!actions.empty()) actions += '+';
      actions += sideStr(there.outputs, other, wild, act);
    }
    if (actions.empty()) continue;
    out.push_back(sideStr(here.sensors, zone, wild, TRIGGER_SUFFIX) + "=" + actions);
  }
  return out;
}

std::vector<std::string> genAll(const std::vector<Device>& devices, bool wild, std::string_view delay) {
  const std::string act = actionSuffix(delay);
  std::vector<const Device*> sensors, outputs;
  for (const Device& d : devices) {
    if (isSensor(d.get("type")))
      sensors.push_back(&d);
    else if (isSounder(d.get("type")))
      outputs.push_back(&d);
  }
  if (sensors.empty() || outputs.empty()) return {};
  if (!wild) return {sideStr(sensors, "", false, TRIGGER_SUFFIX) + "=" + sideStr(outputs, "", false, act)};

  auto loopKey = [](const Device* d) { return d->get("ppkp") + d->get("shs"); };
  std::unordered_map<std::string, std::vector<const Device*>> outputsByLoop;
  for (const Device* d : outputs) outputsByLoop[loopKey(d)].push_back(d);
  std::vector<std::string> out;
  for (const auto& [key, group] : groupBy(sensors, loopKey)) {
    const auto it = outputsByLoop.find(key);
    if (it == outputsByLoop.end()) continue;
    out.push_back(sideStr(group, "*", true, TRIGGER_SUFFIX) + "=" + sideStr(it->second, "*", true, act));
  }
  return out;
}

std::vector<std::string> genMatrix(const std::vector<Device>& devices, const std::vector<ZonePair>& pairs, bool wild,
                                   std::string_view delay) {
  const ZoneIndex index(devices);
  const std::string act = actionSuffix(delay);
  std::vector<std::string> out;
  for (const ZonePair& p : pairs) {
    const auto& sensors = index.at(p.t).sensors;
    const auto& outputs = index.at(p.a).outputs;
    if (sensors.empty() || outputs.empty()) continue;
    out.push_back(sideStr(sensors, p.t, wild, TRIGGER_SUFFIX) + "=" + sideStr(outputs, p.a, wild, act));
  }
  return out;
}

MatrixFormulas matrixFormulas(const std::vector<Device>& devices, const std::vector<ZonePair>& pairs, bool wild,
                              std::string_view delay) {
  if (pairs.empty()) return {{}, "Ничего не отмечено"};
  if (std::string refusal = wizardDelayRefusal(delay); !refusal.empty()) return {{}, std::move(refusal)};
  return {genMatrix(devices, pairs, wild, delay), {}};
}

}  // namespace vostrel
