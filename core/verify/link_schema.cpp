#include "core/verify/link_schema.h"

#include <algorithm>
#include <utility>

#include "core/model/term_chars.h"
#include "core/model/well_formed.h"

namespace vostrel {
namespace {

// A zone is two code characters (term_chars.h), one of twelve each: it is
// numbered by their places in character-code order ("#", "*", "0"…"9"), so
// that the numbers sort as the zones' texts do.
constexpr std::string_view ZONE_CHARS = "#*0123456789";
constexpr std::size_t ZONES = ZONE_CHARS.size() * ZONE_CHARS.size();

std::size_t zoneNumber(const char* zone) {
  return ZONE_CHARS.find(zone[0]) * ZONE_CHARS.size() + ZONE_CHARS.find(zone[1]);
}

std::string zoneText(std::size_t number) {
  return {ZONE_CHARS[number / ZONE_CHARS.size()], ZONE_CHARS[number % ZONE_CHARS.size()]};
}

std::string schemaItem(const std::string& f, const DeviceNames& names) {
  return isWellFormed(f) ? describeFormula(f, names) : f + " — " + std::string(MALFORMED_FORMULA);
}

}  // namespace

LinkSchema linkSchema(const std::vector<std::string>& formulas, const std::vector<Device>& devices) {
  LinkSchema out;
  if (formulas.empty()) {
    out.empty = EMPTY_FORMULA_LIST;
    return out;
  }
  const DeviceNames names(devices);
  out.items.reserve(formulas.size());
  for (const std::string& f : formulas) out.items.push_back(schemaItem(f, names));
  return out;
}

SchemaSnapshot::SchemaSnapshot(std::vector<std::string> formulas, const std::vector<Device>& devices)
    : formulas_(std::move(formulas)), names_(std::make_shared<const DeviceNames>(devices)) {}

SchemaSnapshot::SchemaSnapshot(SharedList<std::string> formulas, std::shared_ptr<const DeviceNames> names)
    : formulas_(std::move(formulas)), names_(std::move(names)) {}

std::string_view SchemaSnapshot::empty() const { return formulas_.empty() ? EMPTY_FORMULA_LIST : std::string_view(); }

std::vector<std::string> SchemaSnapshot::items(std::size_t from, std::size_t to) const {
  to = std::min(to, formulas_.size());
  std::vector<std::string> out;
  for (std::size_t i = from; i < to; ++i) out.push_back(schemaItem(formulas_[i], *names_));
  return out;
}

ZoneLinkMatrix zoneLinkMatrix(const std::vector<std::string>& formulas) {
  ZoneLinkMatrix out;
  if (formulas.empty()) {
    out.empty = EMPTY_FORMULA_LIST;
    return out;
  }
  out.caption = "Строка — зона датчика, столбец — зона оповещателя. ● есть связь.";
  out.corner = "дат.\\опов.";
  out.mark = "●";
  // Read in place, without taking the formula apart: a well-formed formula
  // has a term every TERM_LENGTH + 1 characters, each followed by an
  // operator or "=" (or the end), and a term's zone is its 4th and 5th
  // characters. A site's thousands of formulas are so read in a few
  // milliseconds.
  std::vector<bool> seen(ZONES), linked(ZONES * ZONES);
  std::vector<std::size_t> triggers, actions;
  std::size_t malformed = 0;
  for (const std::string& f : formulas) {
    if (!isWellFormed(f)) {
      ++malformed;
      continue;
    }
    triggers.clear();
    actions.clear();
    auto* side = &triggers;
    for (std::size_t p = 0; p < f.size(); p += TERM_LENGTH + 1) {
      side->push_back(zoneNumber(&f[p + 3]));
      if (p + TERM_LENGTH < f.size() && f[p + TERM_LENGTH] == '=') side = &actions;
    }
    for (std::size_t t : triggers) {
      seen[t] = true;
      for (std::size_t a : actions) {
        seen[a] = true;
        linked[t * ZONES + a] = true;
      }
    }
  }
  // Numbers in ascending order are the zones sorted by character code;
  // `place[n]` is where zone number n stands in that order.
  std::vector<std::size_t> place(ZONES);
  for (std::size_t n = 0; n < ZONES; ++n) {
    if (!seen[n]) continue;
    place[n] = out.zones.size();
    out.zones.push_back(zoneText(n));
  }
  out.linked.assign(out.zones.size(), {});
  for (std::size_t t = 0; t < ZONES; ++t)
    for (std::size_t a = 0; a < ZONES; ++a)
      if (linked[t * ZONES + a]) out.linked[place[t]].push_back(place[a]);
  if (malformed > 0) out.malformedNote = "Неверных формул не учтено: " + std::to_string(malformed);
  return out;
}

}  // namespace vostrel
