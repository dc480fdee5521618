#pragma once

#include <initializer_list>
#include <memory>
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
//
// Copies of a record share its members until one of them is changed: the
// working state's library is copied by every change of it, and a site's
// thousands of records then cost a pointer each, not their texts.
class Device {
 public:
  using Member = std::pair<std::string, std::string>;

  Device() = default;
  // Members in the given order; a repeated key behaves as `set` does.
  Device(std::initializer_list<Member> members);
  explicit Device(std::vector<Member> members);

  // The member's value, or an empty text when the record has no such member.
  // The reference is valid until the record is next changed.
  const std::string& get(std::string_view key) const;
  bool has(std::string_view key) const;
  // Changes an existing member in its place; appends a new one at the end.
  void set(std::string_view key, std::string value);

  const std::vector<Member>& members() const { return members_ ? *members_ : none(); }

  // Two records that share their members are equal without a look at them.
  friend bool operator==(const Device& a, const Device& b) {
    return a.members_ == b.members_ || a.members() == b.members();
  }

 private:
  const Member* find(std::string_view key) const;
  static const std::vector<Member>& none();
  // The members made this record's own first.
  std::vector<Member>& own();

  std::shared_ptr<std::vector<Member>> members_;
};

}  // namespace vostrel
