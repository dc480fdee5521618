#include "core/state/working_copy.h"

#include <nlohmann/json.hpp>

#include "core/state/json_text.h"
#include "core/state/stored_scan.h"

namespace vostrel {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view FILE_FORMAT = "vostrel-working-copy";
constexpr const char* ABSENT = "-";

std::string partsText(const std::vector<UnitPart>& parts) {
  std::string out;
  for (UnitPart p : parts) {
    if (!out.empty()) out += ", ";
    out += p == UnitPart::devices    ? "список устройств"
           : p == UnitPart::formulas ? "список формул"
                                     : "сведения об объекте (имя, файл, отметка о сохранении)";
  }
  return out;
}

std::optional<std::uint64_t> number(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.empty() || s.size() > 19) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

}  // namespace

const char* unitKey(UnitPart part) {
  switch (part) {
    case UnitPart::devices: return "dahua_devices_v1";
    case UnitPart::formulas: return "dahua_formulas_v1";
    case UnitPart::site: break;
  }
  return SITE_KEY;
}

std::string textHash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = DIGITS[h & 15];
  return out;
}

PartHash hashOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return textHash(*text);
}

std::string commitRecord(std::uint64_t generation, const UnitHashes& hashes) {
  std::vector<std::pair<std::string, std::string>> members{{"g", std::to_string(generation)}};
  for (UnitPart p : UNIT_PARTS) {
    const PartHash& h = hashes[static_cast<std::size_t>(p)];
    members.emplace_back(unitKey(p), h ? *h : ABSENT);
  }
  std::string out;
  appendJsonObject(out, members);
  return out;
}

UnitCheck checkUnit(const std::optional<std::string>& commit, const UnitHashes& stored) {
  UnitCheck check;
  if (!commit) {
    for (const PartHash& h : stored)
      if (h) check.legacy = true;
    return check;
  }
  const Json record = Json::parse(*commit, nullptr, false);
  const auto g = record.is_object() && record.contains("g") ? number(record["g"]) : std::nullopt;
  for (UnitPart p : UNIT_PARTS) {
    const PartHash& h = stored[static_cast<std::size_t>(p)];
    const char* key = unitKey(p);
    const bool matches = g && record.contains(key) && record[key].is_string() &&
                         record[key].get_ref<const std::string&>() == (h ? *h : std::string(ABSENT));
    if (!matches) check.torn.push_back(p);
  }
  check.generation = g.value_or(0);
  return check;
}

std::string tornNotice(const std::vector<UnitPart>& parts) {
  return "Рабочая копия не была сохранена полностью: " + partsText(parts) + ". Сохраните объект в файл.";
}

std::string refusalWords(std::string_view reason) {
  if (reason.find("QuotaExceeded") != std::string_view::npos)
    return "хранилище веб-просмотра заполнено (" + std::string(reason) + ")";
  if (reason.empty()) return "хранилище отказало в записи";
  return "запись не удалась (" + std::string(reason) + ")";
}

std::string unitRefusalNotice(const std::vector<UnitPart>& parts, std::string_view reason) {
  return "Рабочая копия не сохранена: " + refusalWords(reason) + ". Не сохранено: " + partsText(parts) +
         ".\nИзменения остаются в программе до её закрытия. Сохраните объект в файл.";
}

std::string unstoredMarker(std::uint64_t generation, const std::vector<UnitPart>& parts) {
  std::vector<std::string> keys;
  for (UnitPart p : parts) keys.emplace_back(unitKey(p));
  std::string out = "{\"g\":\"" + std::to_string(generation) + "\",\"parts\":";
  appendJsonStrings(out, keys);
  return out + '}';
}

std::optional<Unstored> readUnstoredMarker(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const Json v = Json::parse(*text, nullptr, false);
  if (!v.is_object() || !v.contains("g") || !v.contains("parts") || !v["parts"].is_array()) return std::nullopt;
  const auto g = number(v["g"]);
  if (!g) return std::nullopt;
  Unstored out{*g, {}};
  for (UnitPart p : UNIT_PARTS)
    for (const Json& k : v["parts"])
      if (k.is_string() && k.get_ref<const std::string&>() == unitKey(p)) {
        out.parts.push_back(p);
        break;
      }
  return out;
}

std::string workingCopyFileText(const std::map<std::string, std::string>& texts) {
  std::string out = "{\"format\":\"";
  out += FILE_FORMAT;
  out += "\",\"version\":1,\"texts\":";
  appendJsonObject(out, texts);
  out += "}\n";
  return out;
}

WorkingCopyFile readWorkingCopyFile(std::string_view text) {
  WorkingCopyFile out;
  // The program's own form is read at every start, by the quick reader;
  // any other text by the general one, which decides what it holds.
  if (auto quick = scanWorkingCopyFile(text, FILE_FORMAT)) {
    out.texts = std::move(*quick);
    return out;
  }
  const Json v = Json::parse(text, nullptr, false);
  if (!v.is_object() || v.value("format", Json()) != FILE_FORMAT || !v.contains("texts") || !v["texts"].is_object()) {
    out.readable = false;
    return out;
  }
  for (const auto& [key, value] : v["texts"].items())
    if (value.is_string()) out.texts.emplace(key, value.get<std::string>());
  return out;
}

std::string unreadableFileNotice(std::string_view error, std::string_view keptAs) {
  if (!error.empty() && !keptAs.empty())
    return "Файл рабочей копии не прочитан (" + std::string(error) + "). Он оставлен в папке данных программы под "
           "именем «" + std::string(keptAs) + "». Работа начата с пустыми списками; откройте объект из его файла.";
  if (!error.empty())
    return "Файл рабочей копии не прочитан (" + std::string(error) +
           "), и отложить его не удалось. Работа начата с пустыми списками; при первом изменении файл будет "
           "заменён. Откройте объект из его файла.";
  return std::string("Файл рабочей копии не прочитан: это не рабочая копия программы. Работа начата с пустыми "
                     "списками; текст файла оставлен в новой рабочей копии под ключом «") +
         UNREADABLE_FILE_KEY + "».";
}

std::optional<std::string> FileUnitStore::get(std::string_view key) {
  const auto it = texts.find(std::string(key));
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

std::string FileUnitStore::set(std::string_view key, const std::string& value) {
  const auto [it, added] = texts.try_emplace(std::string(key), value);
  if (added || it->second != value) {
    it->second = value;
    changed_ = true;
  }
  return {};
}

std::optional<std::string> FileUnitStore::fileText() {
  if (!changed_) return std::nullopt;
  changed_ = false;
  return workingCopyFileText(texts);
}

}  // namespace vostrel
