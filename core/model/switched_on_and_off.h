#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace vostrel {

// The one rule for a device that a formula switches both on and off: among
// the action terms of one formula, each given as its key and its suffix, the
// keys whose terms carry both the action code "01" and the action code "00"
// (the suffix's first two characters), in the order in which each key first
// stands. What tells devices apart is the caller's: the editor keys its rows
// by the device's identifier, the formula list its terms by device code.
//
// A side holds a handful of terms, so a scan of the keys seen so far is
// enough.
template <class Key>
std::vector<Key> switchedOnAndOff(const std::vector<std::pair<Key, std::string_view>>& actions) {
  struct Seen {
    Key key;
    bool on = false, off = false;
  };
  std::vector<Seen> seen;
  for (const auto& action : actions) {
    const Key& key = action.first;
    auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.key == key; });
    if (it == seen.end()) it = seen.insert(seen.end(), Seen{key});
    const std::string_view act = action.second.substr(0, 2);
    it->on = it->on || act == "01";
    it->off = it->off || act == "00";
  }
  std::vector<Key> both;
  for (const Seen& s : seen)
    if (s.on && s.off) both.push_back(s.key);
  return both;
}

}  // namespace vostrel
