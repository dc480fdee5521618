#include "core/state/site_texts.h"

#include <algorithm>

#include "core/model/trim.h"

namespace vostrel {

namespace {

constexpr std::string_view PROGRAM = "Vostrel";
constexpr std::string_view PAGE_SUFFIX = " · Dahua АПС";

}  // namespace

std::string visibleDirectionMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  for (std::size_t i = 0; i < text.size();) {
    unsigned code = 0;
    std::size_t length = 0;
    if (i + 2 < text.size() && at(i) == 0xE2 && (at(i + 1) == 0x80 || at(i + 1) == 0x81)) {
      code = 0x2000 + ((at(i + 1) & 0x3Fu) << 6) + (at(i + 2) & 0x3Fu);
      length = 3;
    } else if (i + 1 < text.size() && at(i) == 0xD8 && at(i + 1) == 0x9C) {
      code = 0x061C;
      length = 2;
    }
    const bool directional = code == 0x200E || code == 0x200F || code == 0x061C ||
                             (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
    if (!directional) {
      out += text[i++];
      continue;
    }
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += "<U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(code >> shift) & 0xF];
    out += '>';
    i += length;
  }
  return out;
}

std::string siteDisplayName(std::string_view name) {
  const std::string trimmed(trim(name));
  return trimmed.empty() ? std::string(UNNAMED_SITE) : trimmed;
}

SiteTitles siteTitles(std::string_view name, bool hasFile, bool unsaved) {
  const std::string program(PROGRAM);
  if (trim(name).empty() && !hasFile) return {program, program + std::string(PAGE_SUFFIX)};
  const std::string named = (unsaved ? "• " : "") + visibleDirectionMarks(siteDisplayName(name)) + " — " + program;
  return {named, named + std::string(PAGE_SUFFIX)};
}

std::string saveChangesQuestion(std::string_view name) {
  return "Сохранить изменения в «" + siteDisplayName(name) + "»?";
}

std::string changedElsewhereQuestion(std::string_view fileName) {
  return "Файл «" + visibleDirectionMarks(fileName) + "» изменён другой программой после открытия. Перезаписать его?";
}

std::string siteFileStem(std::string_view name) {
  std::string base = siteDisplayName(name);
  for (char& c : base) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  while (!base.empty() && (base.back() == '.' || base.back() == ' ')) base.pop_back();
  if (base.empty()) base = UNNAMED_SITE;
  return base;
}

std::string suggestedSiteFileName(std::string_view name) { return siteFileStem(name) + ".vostrel"; }

std::string siteSavedToast(std::string_view fileName) { return "Сохранено: " + std::string(fileName); }

std::string siteNotSavedMessage(std::string_view error) { return "Объект не сохранён: " + std::string(error); }

std::string siteOpenedNotice(std::string_view name, std::string_view fileName) {
  return "Открыт объект «" + siteDisplayName(name) + "» из файла " + std::string(fileName);
}

std::string fileNotOpenedMessage(std::string_view file, std::string_view error) {
  return "Файл «" + std::string(file) + "» не открыт: " + std::string(error);
}

std::string siteFileNotOpenedMessage(std::string_view error) {
  return "Файл объекта не открыт: " + std::string(error);
}

std::string fileNotReadMessage(std::string_view file, std::string_view error) {
  return "Файл «" + std::string(file) + "» не прочитан: " + std::string(error);
}

RecentEntry recentEntry(const std::string& path, bool found) {
  RecentEntry e{path, fileNameOf(path), {}, found ? path : "Файл не найден: " + path, !found};
  if (e.name != path) e.shownPath = path;
  return e;
}

std::string recentMissingMessage(std::string_view path) {
  return "Файл не найден: " + std::string(path) + "\nЕго можно убрать из списка кнопкой ✕.";
}

std::string fileNameOf(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::vector<std::string> recentWithout(std::vector<std::string> recent, const std::string& path) {
  std::erase(recent, path);
  return recent;
}

std::vector<std::string> recentWith(std::vector<std::string> recent, const std::string& path) {
  // Removing the path first moves a reopened file to the front without a duplicate; only a new
  // ninth path pushes the oldest out.
  recent = recentWithout(std::move(recent), path);
  recent.insert(recent.begin(), path);
  if (recent.size() > RECENT_LIMIT) recent.resize(RECENT_LIMIT);
  return recent;
}

}  // namespace vostrel
