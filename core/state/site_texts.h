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

// The site's name as the start of a file's name (its own file, a document
// made for it): the name as shown, with the characters file systems refuse
// in a name (and any control character) made "_", and no dot or blank at
// its end, which Windows would drop; "Без названия" when that leaves
// nothing.
std::string siteFileStem(std::string_view name);

// "{stem}.vostrel".
std::string suggestedSiteFileName(std::string_view name);

// The last file of a path (either separator), for messages and the menu.
std::string fileNameOf(std::string_view path);

// What the user is told of the site's files. `error`: the system's or the
// web view's own words.
std::string siteSavedToast(std::string_view fileName);                          // "Сохранено: …"
std::string siteNotSavedMessage(std::string_view error);                        // "Объект не сохранён: …"
std::string siteOpenedNotice(std::string_view name, std::string_view fileName);  // "Открыт объект «…» из файла …"
std::string fileNotOpenedMessage(std::string_view file, std::string_view error);  // "Файл «…» не открыт: …"
std::string siteFileNotOpenedMessage(std::string_view error);                   // "Файл объекта не открыт: …"
std::string fileNotReadMessage(std::string_view file, std::string_view error);    // "Файл «…» не прочитан: …"

// An entry of the recent files' menu: the file's name, the path beside it
// when that is more (in the program's window), and its tip; one no longer
// found says so.
struct RecentEntry {
  std::string path, name, shownPath, title;
  bool missing = false;
};
RecentEntry recentEntry(const std::string& path, bool found);
inline constexpr std::string_view RECENT_REMOVE = "Убрать из списка";
// "Файл не найден: {path}\nЕго можно убрать из списка кнопкой ✕."
std::string recentMissingMessage(std::string_view path);

// The recent files, newest first, with `path` put in front (once) and at
// most RECENT_LIMIT kept.
std::vector<std::string> recentWith(std::vector<std::string> recent, const std::string& path);
std::vector<std::string> recentWithout(std::vector<std::string> recent, const std::string& path);

// The notice of a start of the page that follows a crash of its process.
inline constexpr std::string_view PAGE_RESTARTED = "Страница программы перезапущена после сбоя. Данные на месте.";

}  // namespace vostrel
