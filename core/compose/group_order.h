#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vostrel {

// The order in which groups of items are visited wherever the tool groups by
// a text key (zones, loops, devices of a zone). Each distinct key appears
// once: first the keys that are plain decimal numbers without leading zeros
// ("0", "7", "10") in ascending numeric order, then every other key ("03",
// "**", "") in the order of its first occurrence in `keys`. Numbers of any
// length are compared exactly (by length, then digit by digit), so a key
// longer than any machine integer is still placed correctly.
std::vector<std::string> groupKeyOrder(const std::vector<std::string>& keys);

// The items of `list` grouped by `keyFn(item)` (anything a std::string can be
// made from), groups in groupKeyOrder, each group's items in list order.
template <class T, class KeyFn>
std::vector<std::pair<std::string, std::vector<T>>> groupBy(const std::vector<T>& list, KeyFn keyFn) {
  std::vector<std::string> firstSeen;
  std::unordered_map<std::string, std::vector<T>> members;
  for (const T& item : list) {
    std::string key(keyFn(item));
    auto [slot, isNew] = members.try_emplace(key);
    if (isNew) firstSeen.push_back(std::move(key));
    slot->second.push_back(item);
  }
  std::vector<std::pair<std::string, std::vector<T>>> groups;
  groups.reserve(firstSeen.size());
  for (std::string& key : groupKeyOrder(firstSeen)) {
    std::vector<T> items = std::move(members[key]);
    groups.emplace_back(std::move(key), std::move(items));
  }
  return groups;
}

}  // namespace vostrel
