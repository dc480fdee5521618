// The panel's configuration file, FLASH.cfg, as the panel writes it: its
// structure is not read. Device entries and formulas are found by scanning
// the bytes for their shapes; everything else in the file (headers, counts,
// other settings, checksums) is passed over. The two scans are independent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// One device entry of the file: its ten-digit code and its name (UTF-8,
// trimmed, possibly empty).
struct CfgRecord {
  std::string code;
  std::string name;

  friend bool operator==(const CfgRecord&, const CfgRecord&) = default;
};

// `parseCfgDevices`: every device entry, in the order of the first occurrence
// of its code; a later entry with a code already seen is passed over, name
// and all. An entry is the marker byte 0x0A at position p >= 4 with ten ASCII
// digits after it (the code) and, in the four bytes before it, a
// little-endian 32-bit number from 1 to 1000. The name is optional: the byte
// after the digits gives its length L, and the name is taken when
// 1 <= L <= 40, its L bytes lie inside the file and none of them is below
// 0x20; it is read as windows-1251 and trimmed. The bytes of an entry are not
// skipped: the scan goes on at p + 1.
std::vector<CfgRecord> parseCfgDevices(std::string_view bytes);

// Whether the device scan above would find any entry; stops at the first.
bool hasCfgDevice(std::string_view bytes);

// `parseCfgFormulas`: the distinct formulas of the file, in the order of
// their first occurrence, compared as exact texts ("x" and "X" differ), as
// views into `bytes`, which must outlive them. Formulas stand in the file as
// printable ASCII (0x20-0x7E); any other byte separates them. Found as
// formula_pattern.h finds them in text.
std::vector<std::string_view> parseCfgFormulas(std::string_view bytes);

}  // namespace vostrel
