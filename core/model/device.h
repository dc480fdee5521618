#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vostrel {

// A device record: text members `id`, `name`, `ppkp`, `shs`,
// `zone`, `addr`, `type`, kept in the order the record received them. That
// order is written into stored text (the device list exchange gives it by the record's
// origin), so it is part of the value: two records with the same members in
// a different order are not equal.
class Device {
 public:
  using Member = std::pair<std::string, std::string>;

  Device() = default;
  // Members in the given order; a repeated key behaves as `set` does.
  Device(std::initializer_list<Member> members);

  // The member's value, or an empty text when the record has no such member.
  // The reference is valid until the record is next changed.
  const std::string& get(std::string_view key) const;
  bool has(std::string_view key) const;
  // Changes an existing member in its place; appends a new one at the end.
  void set(std::string_view key, std::string value);

  const std::vector<Member>& members() const { return members_; }

  friend bool operator==(const Device&, const Device&) = default;

 private:
  const Member* find(std::string_view key) const;

  std::vector<Member> members_;
};

}  // namespace vostrel
