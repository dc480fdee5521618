// The site files the shell reads and writes for the page. Writing goes
// through a temporary file in the same folder, flushed to the disk and then
// renamed over the old file, so a failure at any point leaves the old file
// whole (and no half-written one under its name).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/front/paths.h"

namespace vostrel {

// The largest site file the shell reads: far beyond a real site (2,000
// devices and 5,000 formulas are well under a megabyte).
inline constexpr std::uintmax_t kSiteFileLimit = 64u << 20;

// What the page is told of a site file refused, after "Файл «…» не открыт: "
// or "Объект не сохранён: ".
inline constexpr const char* kFileTooLargeText = "файл больше 64 МБ, а программа читает файлы не больше 64 МБ";
inline constexpr const char* kNotUtf8Text =
    "в нём есть байты не в кодировке UTF-8 (файл повреждён или записан не этой программой)";
inline constexpr const char* kNotGrantedText =
    "этот файл не был выбран в окне программы, передан ей или открыт из списка недавних; откройте его кнопкой «Открыть…»";

// Whether the page may have the shell write or read `path` as a site file:
// a local absolute path (paths.h) of a file named "….vostrel" or "….json"
// (the kinds the open dialog offers). Anything else the page names is
// refused, so that the page cannot have the shell write any other file.
bool isSitePath(std::string_view path, PathStyle style = kHostPathStyle);

// "….vostrel" added to a name the user typed without it.
std::string withSiteExtension(std::string path);

// Empty when written, else why not (the system's words). Temporary files of
// earlier writes in the same folder that were left by an interruption (a
// crash, a power cut) and are older than an hour go first.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files writeFileAtomically leaves when interrupted
// ("{name}.vostrel-tmp-{digits}", plain files last written an hour or more
// before `now`) from `folder`; nothing else.
void removeOwnTemporaries(const std::filesystem::path& folder,
                          std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

// What a site file was when read or written, for telling later whether
// another program has changed it since: its size, its modification time and
// a hash of its content, as one text to be compared whole.
std::string fileStamp(const std::filesystem::path& path, std::string_view bytes);

// Whether the bytes are UTF-8 throughout (a site file is UTF-8 text).
bool isUtf8Text(const std::string& bytes);

struct FileRead {
  std::optional<std::string> bytes;
  std::string error;  // when not read
  bool tooLarge = false;  // not read because it is larger than the limit
};
FileRead readWholeFile(const std::filesystem::path& path, std::uintmax_t limit = kSiteFileLimit);

// What the page is told when a site file cannot be read: a Russian
// sentence, the system's words after it.
std::string readErrorText(const FileRead& read);

// A path as the front's functions take it, from UTF-8 text.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string pathToUtf8(const std::filesystem::path& path);

}  // namespace vostrel
