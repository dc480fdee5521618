#include "core/model/device.h"

namespace vostrel {

// {a:1, b:2, a:3} ends as a=3, b=2: the repeat keeps the first position.
Device::Device(std::initializer_list<Member> members) {
  for (const Member& m : members) set(m.first, m.second);
}

// A record read from stored text comes with its members whole: they are
// taken as they are unless a key repeats.
Device::Device(std::vector<Member> members) {
  for (std::size_t i = 1; i < members.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (members[j].first == members[i].first) {
        for (Member& m : members) set(m.first, std::move(m.second));
        return;
      }
  if (!members.empty()) members_ = std::make_shared<std::vector<Member>>(std::move(members));
}

const std::vector<Device::Member>& Device::none() {
  static const std::vector<Member> none;
  return none;
}

std::vector<Device::Member>& Device::own() {
  if (!members_ || members_.use_count() > 1) {
    members_ = std::make_shared<std::vector<Member>>(members());
  }
  return *members_;
}

const Device::Member* Device::find(std::string_view key) const {
  for (const Member& m : members())
    if (m.first == key) return &m;
  return nullptr;
}

const std::string& Device::get(std::string_view key) const {
  // Static, so the returned reference outlives the call.
  static const std::string kEmpty;
  const Member* m = find(key);
  return m ? m->second : kEmpty;
}

bool Device::has(std::string_view key) const { return find(key) != nullptr; }

void Device::set(std::string_view key, std::string value) {
  std::vector<Member>& members = own();
  for (Member& m : members) {
    if (m.first == key) {
      m.second = std::move(value);
      return;
    }
  }
  members.emplace_back(std::string(key), std::move(value));
}

}  // namespace vostrel
