// Looking over the formula list before it goes into the panel: every
// formula told in words, and which zones' detectors act on which zones'
// outputs. Both only read the list.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/describe_formula.h"
#include "core/model/device.h"
#include "core/state/shared_list.h"

namespace vostrel {

// What the output area shows for an empty formula list.
inline constexpr std::string_view EMPTY_FORMULA_LIST = "Список формул пуст.";

// The link schema: describeFormula of every formula, in list order,
// duplicates included; a malformed formula (well_formed.h) as
// "{text} — неверная запись формулы", its own text told as it stands. Plain
// text, the page escapes it. An empty list gives `empty` and no items.
struct LinkSchema {
  std::string empty;
  std::vector<std::string> items;
};
LinkSchema linkSchema(const std::vector<std::string>& formulas, const std::vector<Device>& devices);

// The link schema of a long list, told a few items at a time as they come
// into view: it keeps the list and the library's names as they stood when it
// was taken, so that an item told later reads as it did then, whatever the
// list and the library have become since.
class SchemaSnapshot {
 public:
  SchemaSnapshot(std::vector<std::string> formulas, const std::vector<Device>& devices);
  // The list and the names as they are held elsewhere, shared rather than
  // copied: taking the schema of a site's list costs the same as a small one.
  SchemaSnapshot(SharedList<std::string> formulas, std::shared_ptr<const DeviceNames> names);
  // EMPTY_FORMULA_LIST for an empty list, otherwise empty.
  std::string_view empty() const;
  std::size_t size() const { return formulas_.size(); }
  // The items from…to-1, as linkSchema tells them; positions past the end
  // give none.
  std::vector<std::string> items(std::size_t from, std::size_t to) const;

 private:
  SharedList<std::string> formulas_;
  std::shared_ptr<const DeviceNames> names_;
};

// The zone link matrix. The zone of a term is the 4th and 5th characters of
// its code, as they stand. A formula adds its trigger zones; each pair of a
// trigger zone and an action zone adds the action zone and marks the pair.
// A malformed formula adds nothing and is counted in `malformedNote`
// ("Неверных формул не учтено: {n}", empty when there is none). Zones sorted by
// character code ("##" before "**" before "00"). `linked[r]` holds, in
// ascending order, the columns marked in row r; rows are trigger zones and
// columns action zones, over the same list `zones`.
struct ZoneLinkMatrix {
  std::string empty;  // set for an empty formula list, and nothing else then
  std::string caption;
  std::string corner;
  std::string mark;
  std::vector<std::string> zones;
  std::vector<std::vector<std::size_t>> linked;
  std::string malformedNote;
};
ZoneLinkMatrix zoneLinkMatrix(const std::vector<std::string>& formulas);

}  // namespace vostrel
