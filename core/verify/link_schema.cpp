#include "core/verify/link_schema.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/model/describe_formula.h"
#include "core/model/parse_formula.h"
#include "core/model/well_formed.h"

namespace vostrel {
namespace {

// The distinct zones of a side's terms, in the order they first occur.
std::vector<std::string> zonesOf(const std::vector<Term>& terms) {
  std::vector<std::string> zones;
  for (const Term& t : terms) {
    std::string zone = t.code.substr(3, 2);
    if (std::find(zones.begin(), zones.end(), zone) == zones.end()) zones.push_back(std::move(zone));
  }
  return zones;
}

}  // namespace

LinkSchema linkSchema(const std::vector<std::string>& formulas, const std::vector<Device>& devices) {
  LinkSchema out;
  if (formulas.empty()) {
    out.empty = EMPTY_FORMULA_LIST;
    return out;
  }
  const DeviceNames names(devices);
  out.items.reserve(formulas.size());
  for (const std::string& f : formulas)
    out.items.push_back(isWellFormed(f) ? describeFormula(f, names) : f + " — " + std::string(MALFORMED_FORMULA));
  return out;
}

ZoneLinkMatrix zoneLinkMatrix(const std::vector<std::string>& formulas) {
  ZoneLinkMatrix out;
  if (formulas.empty()) {
    out.empty = EMPTY_FORMULA_LIST;
    return out;
  }
  out.caption = "Строка — зона датчика, столбец — зона оповещателя. ● есть связь.";
  out.corner = "дат.\\опов.";
  out.mark = "●";
  // Zones are numbered as they first appear; pairs are kept by number. A
  // zone is two code characters, so there are at most 144 of them.
  std::unordered_map<std::string, std::size_t> number;
  std::vector<std::string> seen;
  auto zoneNo = [&](const std::string& z) {
    auto [it, isNew] = number.try_emplace(z, seen.size());
    if (isNew) seen.push_back(z);
    return it->second;
  };
  std::set<std::pair<std::size_t, std::size_t>> pairs;
  std::size_t malformed = 0;
  for (const std::string& f : formulas) {
    if (!isWellFormed(f)) {
      ++malformed;
      continue;
    }
    const auto parsed = parseFormula(f);
    const std::vector<std::string> actions = zonesOf(parsed->R);
    for (const std::string& t : zonesOf(parsed->L)) {
      const std::size_t row = zoneNo(t);
      for (const std::string& a : actions) pairs.emplace(row, zoneNo(a));
    }
  }
  // Sorted by character code; `place[n]` is where zone number n now stands.
  std::vector<std::size_t> order(seen.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return seen[a] < seen[b]; });
  std::vector<std::size_t> place(seen.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    place[order[i]] = i;
    out.zones.push_back(seen[order[i]]);
  }
  out.linked.assign(out.zones.size(), {});
  for (const auto& [row, col] : pairs) out.linked[place[row]].push_back(place[col]);
  for (auto& cols : out.linked) std::sort(cols.begin(), cols.end());
  if (malformed > 0) out.malformedNote = "Неверных формул не учтено: " + std::to_string(malformed);
  return out;
}

}  // namespace vostrel
