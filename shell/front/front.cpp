#include "shell/front/front.h"

#include <cstdio>
#include <utility>

#include "shell/front/folder_access.h"
#include "shell/front/site_files.h"

namespace vostrel {

void Front::useDataFolder(const std::filesystem::path& folder) {
  dataFolder = folder;
  granted = GrantedPaths(folder / kGrantedFileName);
  themeFile_ = folder / kThemeFileName;
  rememberedTheme_ = readRememberedTheme(themeFile_);
  theme_ = rememberedTheme_.value_or(Theme::Light);
}

void Front::themeChanged(Theme theme) {
  if (theme != theme_) window.paint(theme);
  theme_ = theme;
  if (theme == rememberedTheme_ || themeFile_.empty()) return;
  rememberedTheme_ = rememberTheme(themeFile_, theme) ? std::optional(theme) : std::nullopt;
}

void Front::siteChanged(const std::string& title, bool unsaved) {
  window.setTitle(withVisibleDirectionMarks(title));
  unsaved_ = unsaved;
}

void Front::closeWindow() {
  closing_ = true;
  window.close();
}

std::vector<std::string> Front::takeGivenFiles() {
  givenTaken_ = true;
  return std::exchange(given_, {});
}

std::string Front::siteFolder() const { return lastSiteFolder_.empty() ? documentsFolder : lastSiteFolder_; }

std::optional<std::string> Front::remembered(std::optional<std::string> chosen) {
  if (chosen) lastSiteFolder_ = pathToUtf8(pathFromUtf8(*chosen).parent_path());
  return chosen;
}

std::optional<std::string> Front::chooseSiteToSave(const std::string& suggestedName) {
  return remembered(window.runDialog(siteSaveDialog(suggestedName, siteFolder())));
}

std::optional<std::string> Front::chooseSiteToOpen() { return remembered(window.runDialog(siteOpenDialog(siteFolder()))); }

void Front::startWith(std::vector<std::string> files) { given_ = std::move(files); }

void Front::fileGiven(const std::string& path) {
  if (!givenTaken_) {
    given_.push_back(path);
    return;
  }
  window.tellPage(givenFileMessage(path, granted).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool Front::closeAsked() {
  if (!closeAsksPage(pageCrashes, unsaved_, closing_)) return false;
  window.tellPage(R"({"event":"close"})");
  return true;
}

CrashAnswer Front::pageCrashed(CrashClock::time_point now) {
  givenTaken_ = false;
  return vostrel::pageCrashed(pageCrashes, now);
}

void Front::downloadStarting(const std::string& folder, const std::string& suggestedName, SaveAnswer answer) {
  saves_.push_back({downloadDialog(folder, suggestedName), std::move(answer)});
}

void Front::askDownloadPlaces() {
  if (saving_) return;
  saving_ = true;
  while (!saves_.empty()) {
    PendingSave next = std::move(saves_.front());
    saves_.pop_front();
    const std::optional<std::string> chosen = window.runDialog(next.dialog);
    if (chosen) savedDownloads_.insert(*chosen);
    next.answer(chosen);
  }
  saving_ = false;
}

nlohmann::json givenFileMessage(const std::string& path, GrantedPaths& granted) {
  granted.grant(path);
  nlohmann::json message{{"event", "open"}, {"name", pathToUtf8(pathFromUtf8(path).filename())}, {"path", path}};
  FileRead read = readWholeFile(pathFromUtf8(path));
  if (read.bytes) {
    message["data"] = toBase64(*read.bytes);
    message["stamp"] = fileStamp(pathFromUtf8(path), *read.bytes);
  } else
    message["error"] = readErrorText(read);
  return message;
}

std::string withVisibleDirectionMarks(std::string_view title) {
  std::string out;
  out.reserve(title.size());
  for (std::size_t i = 0; i < title.size();) {
    // All of them are three bytes in UTF-8 but U+061C (two): E2 80 8E/8F,
    // E2 80 AA-AE, E2 81 A6-A9, D8 9C.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(title[k]); };
    unsigned code = 0;
    std::size_t length = 0;
    if (i + 2 < title.size() && at(i) == 0xE2 && (at(i + 1) == 0x80 || at(i + 1) == 0x81)) {
      code = 0x2000 + ((at(i + 1) & 0x3F) << 6) + (at(i + 2) & 0x3F);
      length = 3;
    } else if (i + 1 < title.size() && at(i) == 0xD8 && at(i + 1) == 0x9C) {
      code = 0x061C;
      length = 2;
    }
    const bool directional = code == 0x200E || code == 0x200F || code == 0x061C || (code >= 0x202A && code <= 0x202E) ||
                             (code >= 0x2066 && code <= 0x2069);
    if (!directional) {
      out += title[i++];
      continue;
    }
    char mark[16];
    std::snprintf(mark, sizeof mark, "<U+%04X>", code);
    out += mark;
    i += length;
  }
  return out;
}

}  // namespace vostrel
