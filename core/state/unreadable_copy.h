// Keeping a stored list the program could not read. Reading it gives an
// empty (or shortened) list, and the next save of that list replaces the
// stored text; so before anything is saved, the text is copied under a side
// key beside its own ("dahua_devices_v1_unreadable", then "…_unreadable_2",
// "…_unreadable_3" when the earlier names hold other texts), and the user is
// told once where it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/state/key_value_store.h"
#include "core/state/stored_form.h"

namespace vostrel {

// The side key of `key` with the given number: 1 is "{key}_unreadable",
// n > 1 is "{key}_unreadable_{n}".
std::string unreadableKey(std::string_view key, std::size_t n);

struct KeptCopy {
  std::string sideKey;   // where the copy is, or was to be written
  bool earlier = false;  // an earlier start already kept this very text there
  std::string refusal;   // why the store refused the copy; empty when written
};

// Finds the side key that already holds `text`, or else writes it under the
// first side key not yet used. Never replaces a side key's text.
KeptCopy keepUnreadable(KeyValueStore& store, std::string_view key, const std::string& text);

// Which stored list a notice is about.
enum class StoredListKind { devices, formulas };

// The paragraph that tells the user what was read of one stored list and
// where its text was kept. Not to be called for a fault-free reading or a
// copy kept at an earlier start.
std::string unreadableNotice(StoredListKind kind, StoredFault fault, std::size_t elements, std::size_t skipped,
                             std::string_view key, const KeptCopy& copy);

}  // namespace vostrel
