// A panel's configuration file from anywhere: the device scan gives codes of
// ten digits, each once, with names that are trimmed and free of control
// characters, exactly the entries a plain reading of the bytes finds; and
// the import built on it adds exactly the entries whose code is new.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/cfg_import.h"
#include "core/exchange/cfg_scan.h"
#include "core/exchange/windows_1251.h"
#include "core/model/device_code.h"
#include "core/model/trim.h"
#include "fuzz/require.h"

namespace {

using vostrel::CfgRecord;

// The entries read position by position, nothing skipped.
std::vector<CfgRecord> plainReading(std::string_view s) {
  std::vector<CfgRecord> out;
  std::set<std::string> seen;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  for (std::size_t p = 4; p + 11 <= s.size(); ++p) {
    if (at(p) != 0x0A) continue;
    bool digits = true;
    for (std::size_t i = p + 1; i <= p + 10; ++i) digits = digits && at(i) >= '0' && at(i) <= '9';
    const std::uint64_t leadNumber =
        at(p - 4) + (at(p - 3) << 8) + (at(p - 2) << 16) + (std::uint64_t(at(p - 1)) << 24);
    if (!digits || leadNumber < 1 || leadNumber > 1000) continue;
    std::string code(s.substr(p + 1, 10));
    if (!seen.insert(code).second) continue;
    std::string name;
    const std::size_t q = p + 11;
    if (q < s.size() && at(q) >= 1 && at(q) <= 40 && q + 1 + at(q) <= s.size()) {
      bool printable = true;
      for (std::size_t i = q + 1; i <= q + at(q); ++i) printable = printable && at(i) >= 0x20;
      if (printable) name = std::string(vostrel::trim(vostrel::decodeWindows1251(s.substr(q + 1, at(q)))));
    }
    out.push_back({std::move(code), std::move(name)});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<CfgRecord> records = vostrel::parseCfgDevices(bytes);

  std::set<std::string> codes;
  for (const CfgRecord& r : records) {
    require(r.code.size() == 10 && r.code.find_first_not_of("0123456789") == std::string::npos);
    require(codes.insert(r.code).second);
    for (char c : r.name) require(static_cast<unsigned char>(c) >= 0x20);
    require(vostrel::trim(r.name) == r.name);
    require(bytes.find("\x0A" + r.code) != std::string_view::npos);
  }
  require(records == plainReading(bytes));

  // A library that already holds one of the codes the seeds use.
  vostrel::Lists now;
  now.devices.push_back(vostrel::Device{{"name", "Дым"}, {"ppkp", "1"}, {"shs", "2"}, {"zone", "3"},
                                        {"addr", "1"}, {"type", "1"}, {"id", "d1"}});
  now.seq = 2;
  const vostrel::CfgImport r = vostrel::importCfg(now, bytes);
  require(r.edit.next.has_value() == !records.empty());
  if (!r.edit.next) return 0;
  const auto& next = r.edit.next->devices;
  std::size_t fresh = 0;
  for (const CfgRecord& rec : records) fresh += rec.code != "0120300101";
  require(next.size() == 1 + fresh);
  for (std::size_t i = 1; i < next.size(); ++i) {
    require(next[i].get("id") == "d" + std::to_string(i + 1));
    require(codes.count(vostrel::devCode(next[i])) == 1);
  }
  return 0;
}
