// The library's search, for its search box and for the editor rows' device
// filters alike: the devices whose name, code, "зона {zone}" or type label
// holds the text, in any case (the full case mapping of the letters a site
// is written in: Latin, Cyrillic, Greek), in library order.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// The text in lower case: A-Z, Latin-1 and Latin Extended-A, Greek, Cyrillic
// (Ё, the Ukrainian and Belarusian letters and the supplement) and the full-
// width Latin letters, as JavaScript's toLowerCase maps them; anything else
// (bytes that are not UTF-8 too) as it is.
std::string lowerCase(std::string_view text);

// What the search looks in for one version of the library, and what the
// texts searched for so far found. A text typed on from an earlier one is
// looked for among what that one found alone (whatever holds the longer
// text holds the shorter), and a text searched before is not looked for
// again: typing in a site's library reads no more than the devices still
// found.
struct DeviceSearch {
  std::vector<std::string> ids;
  std::vector<std::string> hay;  // in lower case, the four texts joined by line breaks
  std::map<std::string, std::vector<std::size_t>, std::less<>> found;
};
inline constexpr std::size_t SEARCHES_REMEMBERED = 64;

DeviceSearch deviceSearch(const std::vector<Device>& devices);

// The positions in the library of the devices `text` finds (every device
// for an empty text). A search text comes from a one-line field, so it
// never holds a line break and never matches across two of the four texts.
std::vector<std::size_t> findDevices(DeviceSearch& search, std::string_view text);

}  // namespace vostrel
