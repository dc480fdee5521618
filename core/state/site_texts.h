// What the program says and shows about the site it works on: the titles of
// the window and of the page, the question before unsaved changes are left,
// the name a new file is offered under, and the list of recent files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

inline constexpr std::string_view UNNAMED_SITE = "Без названия";
inline constexpr std::size_t RECENT_LIMIT = 8;

// The site's name as shown: trimmed, "Без названия" when that leaves nothing.
std::string siteDisplayName(std::string_view name);

struct SiteTitles {
  std::string window;  // "Vostrel", or "{name} — Vostrel"
  std::string page;    // "Vostrel · Dahua АПС", or "{name} — Vostrel · Dahua АПС"
};

// While the site has neither a name nor a file the titles are the program's
// own; once it has either they name it, with "• " in front while it has
// changes not yet saved, and with visibleDirectionMarks in the name.
SiteTitles siteTitles(std::string_view name, bool hasFile, bool unsaved);

// The text with the characters that change the direction of the text around
// them (U+202A–U+202E, U+2066–U+2069, U+200E, U+200F, U+061C), which could
// make a name read as another ("…exe.vostrel" shown as "…lertsov.exe"),
// each shown as a visible mark, "<U+202E>".
std::string visibleDirectionMarks(std::string_view text);

// "Файл «{name}» изменён другой программой после открытия. Перезаписать его?"
std::string changedElsewhereQuestion(std::string_view fileName);

// "Сохранить изменения в «{name}»?"
std::string saveChangesQuestion(std::string_view name);

// "{name}.vostrel", with the characters file systems refuse in a name
// (and any control character) made "_", and no dot or blank at the end of
// the name, which Windows would drop.
std::string suggestedSiteFileName(std::string_view name);

// The last file of a path (either separator), for messages and the menu.
std::string fileNameOf(std::string_view path);

// The recent files, newest first, with `path` put in front (once) and at
// most RECENT_LIMIT kept.
std::vector<std::string> recentWith(std::vector<std::string> recent, const std::string& path);
std::vector<std::string> recentWithout(std::vector<std::string> recent, const std::string& path);

}  // namespace vostrel
