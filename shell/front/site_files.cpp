#include "shell/front/site_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vostrel {

namespace {

// tail must be given in lower case, since only text is folded; folding covers A to Z and leaves
// the UTF-8 bytes of other letters alone.
bool endsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

std::string systemError(int code) { return std::generic_category().message(code); }

constexpr std::string_view kTemporaryMark = ".vostrel-tmp-";

// "{name}.vostrel-tmp-{digits}": the name writeFileAtomically gives its
// temporary files, and nothing else.
bool isOwnTemporaryName(std::string_view name) {
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  return !digits.empty() && digits.size() <= 10 &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 64-bit FNV-1a: a change of the content, not a secret, is what it tells.
std::uint64_t contentHash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Writes all of `bytes` to a new file and flushes it to the disk. `taken`:
// the name was there already, nothing was written.
std::string writeAndFlush(const std::filesystem::path& path, std::string_view bytes, bool& taken) {
#ifdef _WIN32
  FILE* f = _wfopen(path.c_str(), L"wbx");
#else
  FILE* f = std::fopen(path.c_str(), "wbx");
#endif
  // The x mode refuses a name that exists, which shows here as EEXIST.
  taken = !f && errno == EEXIST;
  if (!f) return systemError(errno);
  std::string error;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = systemError(errno);
  if (error.empty() && std::fflush(f) != 0) error = systemError(errno);
#ifdef _WIN32
  if (error.empty() && _commit(_fileno(f)) != 0) error = systemError(errno);
#else
  // fflush only hands the bytes to the system; fsync waits until they reach the disk, before the
  // caller renames the file.
  if (error.empty() && fsync(fileno(f)) != 0) error = systemError(errno);
#endif
  if (std::fclose(f) != 0 && error.empty()) error = systemError(errno);
  return error;
}

}  // namespace

bool isSitePath(std::string_view path, PathStyle style) {
  if (!isLocalAbsolutePath(path, style)) return false;
  const std::size_t cut = path.find_last_of(style == PathStyle::Windows ? "/\\" : "/");
  // The path is absolute, so cut is found; a path ending in a separator gives an empty name.
  const std::string_view name = path.substr(cut + 1);
  // ".vostrel" has 8 characters and ".json" 5, so a bare extension is refused.
  return (endsWithNoCase(name, ".vostrel") && name.size() > 8) || (endsWithNoCase(name, ".json") && name.size() > 5);
}

std::string withSiteExtension(std::string path) {
  if (!endsWithNoCase(path, ".vostrel")) path += ".vostrel";
  return path;
}

std::filesystem::path pathFromUtf8(std::string_view text) {
  // char8_t marks the text as UTF-8; plain char would be read in the code page on Windows.
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string pathToUtf8(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary file lies beside the target, so that the rename stays
  // within one file system and replaces the target in one step.
  removeOwnTemporaries(path.parent_path());
  std::random_device random;
  std::filesystem::path temp;
  std::string error;
  bool taken = true;
  for (int attempt = 0; attempt < 8 && taken; ++attempt) {
    temp = path;
    temp += std::string(kTemporaryMark) + std::to_string(random() % 1000000000u);
    error = writeAndFlush(temp, bytes, taken);
  }
  if (!error.empty()) {
    std::error_code ignored;
    if (!taken) std::filesystem::remove(temp, ignored);  // a file of ours, half written
    return error;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return ec.message();
  }
  return {};
}

void removeOwnTemporaries(const std::filesystem::path& folder, std::filesystem::file_time_type now) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (!isOwnTemporaryName(pathToUtf8(p.filename()))) continue;
    std::error_code e;
    // A plain file only: never a link (its target is no file of ours) nor a folder.
    if (fs::symlink_status(p, e).type() != fs::file_type::regular) continue;
    const auto written = fs::last_write_time(p, e);
    if (e || now - written < std::chrono::hours(1)) continue;  // perhaps a write still under way
    fs::remove(p, e);
  }
}

std::string fileStamp(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(contentHash(bytes)));
  return std::to_string(bytes.size()) + " " + (ec ? std::string("?") : std::to_string(time.time_since_epoch().count())) +
         " " + hash;
}

bool isUtf8Text(const std::string& bytes) {
  try {
    (void)nlohmann::json(bytes).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

FileRead readWholeFile(const std::filesystem::path& path, std::uintmax_t limit) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {std::nullopt, ec.message()};
  if (size > limit) return {std::nullopt, "file too large", true};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, systemError(errno)};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return {std::nullopt, "read failed"};
  return {std::move(bytes), {}};
}

std::string readErrorText(const FileRead& read) {
  if (read.tooLarge) return kFileTooLargeText;
  return "не удалось прочитать файл (" + read.error + ")";
}

}  // namespace vostrel
