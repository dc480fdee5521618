#include "core/state/site_file.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/state/json_text.h"
#include "core/state/site_revision.h"

namespace vostrel {

namespace {

using Json = nlohmann::ordered_json;

// The members this version reads and writes itself; any other is kept.
constexpr std::string_view KNOWN[] = {"format", "version", "name", "devices", "formulas", "saved", "revision", "revised", "dbFolder"};

// Used in both directions to decide what passes through unknown. "saved" is listed though reading
// takes nothing from it: the old time is dropped, and writing puts the new one in.
bool known(std::string_view key) {
  for (std::string_view k : KNOWN)
    if (k == key) return true;
  return false;
}

// An indent of -1 keeps the value on one line, and false leaves non-ASCII letters unescaped. Bytes
// that are not UTF-8 become replacement characters, where the default handler would throw.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

SiteRead refused(std::string why) { return {std::nullopt, std::move(why)}; }

// The deepest nesting of lists and objects in a JSON text, strings passed
// over. Reading a value nested deeper than the limit would not fail, but
// writing it out again (the members kept for a later version, a device's
// value that is no text) recurses once per level.
std::size_t nestingDepth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// A device record's members are texts; any other value is kept in its JSON
// text form, as the stored lists keep it.
Device deviceOf(const Json& rec) {
  Device d;
  for (const auto& [key, value] : rec.items()) d.set(key, value.is_string() ? value.get<std::string>() : dump(value));
  return d;
}

}  // namespace

SiteRead readSiteFile(std::string_view text) {
  if (!isValidUtf8(text)) return refused(std::string(SITE_NOT_UTF8));
  if (nestingDepth(text) > SITE_NESTING_LIMIT)
    return refused("в нём значения вложены глубже " + std::to_string(SITE_NESTING_LIMIT) +
                   " уровней: это не файл объекта Vostrel или он повреждён");
  const Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return refused("это не текст JSON");
  const std::string notSite = "это не файл объекта Vostrel";
  if (!j.is_object()) return refused(notSite + " (в нём не описание объекта)");
  const auto format = j.find("format");
  if (format == j.end()) return refused(notSite + " (нет поля «format»)");
  if (!format->is_string() || format->get_ref<const std::string&>() != SITE_FORMAT)
    return refused(notSite + " (формат " + dump(*format) + ", а нужен «" + std::string(SITE_FORMAT) + "»)");
  const auto version = j.find("version");
  if (version == j.end()) return refused("у файла нет номера версии («version»)");
  if (!version->is_number_integer() || version->get<std::int64_t>() < 1)
    return refused("номер версии файла " + dump(*version) + " не читается");
  if (version->get<std::int64_t>() > SITE_VERSION)
    return refused("файл записан более новой версией программы (версия файла " + dump(*version) +
                   ", эта программа читает версию " + std::to_string(SITE_VERSION) + ")");

  SiteFile site;
  if (const auto name = j.find("name"); name != j.end() && !name->is_null()) {
    if (!name->is_string()) return refused("название объекта («name») — не текст");
    site.name = name->get<std::string>();
  }
  if (const auto folder = j.find("dbFolder"); folder != j.end() && folder->is_string())
    site.dbFolder = folder->get<std::string>();
  if (const auto revision = j.find("revision"); revision != j.end())
    site.revision = revisionOf(revision->is_number_integer() ? revision->get<std::int64_t>() : 0);
  if (const auto revised = j.find("revised"); revised != j.end() && revised->is_string())
    site.revised = revised->get<std::string>();
  else if (const auto saved = j.find("saved"); saved != j.end() && saved->is_string())
    site.revised = saved->get<std::string>();
  if (const auto devices = j.find("devices"); devices != j.end()) {
    if (!devices->is_array()) return refused("список устройств («devices») — не список");
    site.devices.reserve(devices->size());
    std::size_t n = 0;
    for (const Json& rec : *devices) {
      ++n;
      if (!rec.is_object()) return refused("устройство № " + std::to_string(n) + " в списке — не запись");
      site.devices.push_back(deviceOf(rec));
    }
  }
  if (const auto formulas = j.find("formulas"); formulas != j.end()) {
    if (!formulas->is_array()) return refused("список формул («formulas») — не список");
    site.formulas.reserve(formulas->size());
    std::size_t n = 0;
    for (const Json& f : *formulas) {
      ++n;
      if (!f.is_string()) return refused("формула № " + std::to_string(n) + " в списке — не текст");
      site.formulas.push_back(f.get<std::string>());
    }
  }
  Json unknown = Json::object();
  for (const auto& [key, value] : j.items())
    if (!known(key)) unknown[key] = value;
  site.unknown = dump(unknown);
  return {std::move(site), {}};
}

std::string writeSiteFile(const SiteFile& site, std::string_view saved) {
  // One record or formula a line: the file stays readable, and a change of
  // one device is one changed line for whoever compares two copies.
  std::string out = "{\n  \"format\": ";
  appendJsonString(out, SITE_FORMAT);
  out += ",\n  \"version\": " + std::to_string(SITE_VERSION) + ",\n  \"name\": ";
  appendJsonString(out, site.name);
  out += ",\n  \"devices\": [";
  bool first = true;
  for (const Device& d : site.devices) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    appendJsonObject(out, d.members());
  }
  out += first ? "],\n  \"formulas\": [" : "\n  ],\n  \"formulas\": [";
  first = true;
  for (const std::string& f : site.formulas) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    appendJsonString(out, f);
  }
  out += first ? "],\n  \"saved\": " : "\n  ],\n  \"saved\": ";
  appendJsonString(out, saved);
  out += ",\n  \"revision\": " + std::to_string(site.revision) + ",\n  \"revised\": ";
  appendJsonString(out, site.revised.empty() ? saved : std::string_view(site.revised));
  if (!site.dbFolder.empty()) {
    out += ",\n  \"dbFolder\": ";
    appendJsonString(out, site.dbFolder);
  }
  const Json unknown = Json::parse(std::string_view(site.unknown), nullptr, /*allow_exceptions=*/false);
  if (unknown.is_object())
    for (const auto& [key, value] : unknown.items()) {
      if (known(key)) continue;
      out += ",\n  ";
      appendJsonString(out, key);
      out += ": " + dump(value);
    }
  out += "\n}\n";
  return out;
}

std::string siteBytesRefusal(std::string_view bytes, std::string_view fileName) {
  return isValidUtf8(bytes) ? std::string() : siteRefusalMessage(fileName, SITE_NOT_UTF8);
}

// The reason must come without a final full stop, as readSiteFile words it, since the stop is
// added here.
std::string siteRefusalMessage(std::string_view fileName, std::string_view refusal) {
  return "Файл «" + std::string(fileName) + "» не открыт: " + std::string(refusal) + ".";
}

}  // namespace vostrel
