#include "core/model/term_coverage.h"

#include "core/model/device_types.h"

namespace vostrel {
namespace {

constexpr std::size_t CODE_LENGTH = 10;

// Panel and loop, then type: what a term and a device it covers share.
std::string groupKey(std::string_view code) {
  return std::string(code.substr(0, 3)) + std::string(code.substr(8, 2));
}

}  // namespace

bool termCovers(std::string_view term, std::string_view device) {
  if (term == device) return true;
  if (term.size() != CODE_LENGTH || device.size() != CODE_LENGTH) return false;
  if (term.substr(0, 3) != device.substr(0, 3) || term.substr(8, 2) != device.substr(8, 2)) return false;
  const std::string_view zone = term.substr(3, 2), addr = term.substr(5, 3);
  return (zone == device.substr(3, 2) || zone == "**") && (addr == device.substr(5, 3) || addr == "***");
}

bool isGroupCode(std::string_view code) { return code.size() == CODE_LENGTH && code.substr(5, 3) == "***"; }

TermCoverage::TermCoverage(const std::vector<std::string>& codes) : codes_(codes) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i].size() == CODE_LENGTH) groups_[groupKey(codes[i])].push_back(i);
}

const std::vector<std::size_t>& TermCoverage::of(const std::string& term) {
  auto [it, fresh] = covered_.try_emplace(term);
  if (!fresh || term.size() != CODE_LENGTH) return it->second;
  const auto group = groups_.find(groupKey(term));
  if (group == groups_.end()) return it->second;
  for (std::size_t i : group->second)
    if (termCovers(term, codes_[i])) it->second.push_back(i);
  return it->second;
}

std::string groupName(std::string_view code, std::size_t covered) {
  const std::string_view zone = code.substr(3, 2);
  std::string out = "ППКП " + std::string(code.substr(0, 2)) + " ШС " + std::string(code.substr(2, 1)) + " ";
  out += zone == "**" ? std::string("все зоны") : "зона " + std::string(zone);
  out += ", все адреса, " + labelOrFallback(code.substr(8, 2)) + " (" + std::to_string(covered) + " устр.)";
  return out;
}

}  // namespace vostrel
