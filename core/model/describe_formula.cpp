#include "core/model/describe_formula.h"

#include <bitset>
#include <cstdint>

#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/formula_term.h"
#include "core/model/parse_formula.h"
#include "core/model/well_formed.h"

namespace vostrel {
namespace {

// The piece of `code` at [pos, pos + len), cut short where the code ends.
std::string_view piece(std::string_view code, std::size_t pos, std::size_t len) {
  return pos < code.size() ? code.substr(pos, len) : std::string_view();
}

const char* joiner(const Term& t) { return t.op == "x" ? " И " : " ИЛИ "; }

// A code told in words from its own pieces, for a code no device has.
std::string toldByPieces(std::string_view code) {
  const std::string_view zone = piece(code, 3, 2);
  const std::string_view addr = piece(code, 5, 3);
  const std::string_view type = piece(code, 8, 2);
  const std::string told = labelOrFallback(type) + " зона " + std::string(zone) + " адр " + std::string(addr);
  std::string out;
  out.reserve(told.size() + 8);
  for (char c : told) {
    if (c == '*')
      out += "\u2217";
    else
      out += c;
  }
  return out;
}

// The formula in words, each code told by `tell`. Text that is not well
// formed is not read at all: a lenient reading would tell half a formula as
// if it were the whole.
template <class Tell>
std::string describeWith(std::string_view f, Tell tell) {
  if (!isWellFormed(f)) return std::string(MALFORMED_FORMULA);
  // Well formed, it has "=" and reads whole.
  const ParsedFormula parsed = *parseFormula(f);

  std::string out;
  for (std::size_t i = 0; i < parsed.L.size(); ++i) {
    if (i > 0) out += joiner(parsed.L[i]);
    out += tell(parsed.L[i].code);
  }
  out += " → ";
  for (std::size_t i = 0; i < parsed.R.size(); ++i) {
    const Term& t = parsed.R[i];
    if (i > 0) out += joiner(t);
    out += tell(t.code);
    if (t.sfx.compare(0, 2, "00") == 0) out += " (выкл)";
    if (const int delay = delaySeconds(t.sfx); delay != 0) out += " +" + std::to_string(delay) + "с";
  }
  return out;
}

}  // namespace

std::string describeCode(std::string_view code, const std::vector<Device>& library) {
  for (const Device& d : library)
    if (devCode(d) == code) return d.get("name");
  return toldByPieces(code);
}

std::string describeFormula(std::string_view f, const std::vector<Device>& library) {
  return describeWith(f, [&](std::string_view code) { return describeCode(code, library); });
}

DeviceNames::DeviceNames(const std::vector<Device>& library) {
  names_.reserve(library.size());
  for (const Device& d : library) names_.try_emplace(devCode(d), d.get("name"));
}

void DeviceNames::lookUp(const std::vector<Device>& library, std::span<const std::string> formulas,
                         const std::vector<std::string>* codes) {
  std::unordered_map<std::string, std::optional<std::string>> wanted;
  for (const std::string& f : formulas) {
    if (!isWellFormed(f)) continue;
    const ParsedFormula parsed = *parseFormula(f);
    for (const auto* side : {&parsed.L, &parsed.R})
      for (const Term& t : *side)
        if (!names_.contains(t.code)) wanted.try_emplace(t.code);
  }
  if (wanted.empty()) return;
  // A sieve of the wanted codes, by a hash cheaper than the map's: most of
  // the library's codes are passed over without being hashed again.
  std::bitset<4096> sieve;
  const auto mark = [](std::string_view code) {
    std::uint32_t h = 2166136261u;
    for (const char c : code) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h % 4096;
  };
  for (const auto& [code, name] : wanted) sieve.set(mark(code));
  std::size_t left = wanted.size();
  for (std::size_t i = 0; i < library.size(); ++i) {
    const std::string made = codes ? std::string() : devCode(library[i]);
    const std::string& code = codes ? (*codes)[i] : made;
    if (!sieve.test(mark(code))) continue;
    const auto it = wanted.find(code);
    // A code keeps the name of its first device.
    if (it == wanted.end() || it->second) continue;
    it->second = library[i].get("name");
    if (--left == 0) break;
  }
  names_.merge(wanted);
}

const std::string* DeviceNames::find(std::string_view code) const {
  const auto it = names_.find(std::string(code));
  return it == names_.end() || !it->second ? nullptr : &*it->second;
}

std::string describeCode(std::string_view code, const DeviceNames& names) {
  if (const std::string* name = names.find(code)) return *name;
  return toldByPieces(code);
}

std::string describeFormula(std::string_view f, const DeviceNames& names) {
  return describeWith(f, [&](std::string_view code) { return describeCode(code, names); });
}

}  // namespace vostrel
