#include "core/library/find_devices.h"

#include <numeric>

#include "core/library/device_list_view.h"
#include "core/model/utf8.h"

namespace vostrel {

namespace {

char32_t lower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
      (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c == 0x178) return 0xFF;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c == 0x4C0) return 0x4CF;
  // Pairs of an upper-case letter and its lower case next to it.
  const bool evenUpper = (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177) ||
                         (c >= 0x3D8 && c <= 0x3EF) || (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) ||
                         (c >= 0x4D0 && c <= 0x52F);
  if (evenUpper) return c % 2 == 0 ? c + 1 : c;
  const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x4C1 && c <= 0x4CE);
  if (oddUpper) return c % 2 == 1 ? c + 1 : c;
  return c;
}

}  // namespace

std::string lowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Step step = utf8Step(text, i);
    if (!step.valid) {
      out.append(text.substr(i, step.length));
    } else {
      const char32_t c = decodeUtf8(text, i, step.length);
      // İ has no lower case of its own: i and the combining dot above.
      if (c == 0x130) out += "i\xCC\x87";
      else appendUtf8(out, lower(c));
    }
    i += step.length;
  }
  return out;
}

DeviceSearch deviceSearch(const std::vector<Device>& devices) {
  DeviceSearch out;
  out.ids.reserve(devices.size());
  out.hay.reserve(devices.size());
  for (const Device& d : devices) {
    const DeviceRow r = deviceRow(d);
    out.ids.emplace_back(d.get("id"));
    out.hay.push_back(lowerCase(r.name + '\n' + r.code + '\n' + r.zoneText + '\n' + r.label));
  }
  return out;
}

std::vector<std::size_t> findDevices(DeviceSearch& search, std::string_view text) {
  std::vector<std::size_t> out;
  if (text.empty()) {
    out.resize(search.hay.size());
    std::iota(out.begin(), out.end(), std::size_t{0});
    return out;
  }
  const std::string needle = lowerCase(text);
  if (const auto known = search.found.find(needle); known != search.found.end()) return known->second;
  const std::vector<std::size_t>* among = nullptr;
  for (const auto& [earlier, found] : search.found)
    if (needle.find(earlier) != std::string::npos && (!among || found.size() < among->size())) among = &found;
  const auto holds = [&](std::size_t i) { return search.hay[i].find(needle) != std::string::npos; };
  if (among) {
    for (std::size_t i : *among)
      if (holds(i)) out.push_back(i);
  } else {
    for (std::size_t i = 0; i < search.hay.size(); ++i)
      if (holds(i)) out.push_back(i);
  }
  if (search.found.size() >= SEARCHES_REMEMBERED) search.found.clear();
  search.found.emplace(needle, out);
  return out;
}

}  // namespace vostrel
