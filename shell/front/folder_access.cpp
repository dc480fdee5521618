#include "shell/front/folder_access.h"

#include <cerrno>
#include <system_error>

#include "shell/front/site_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vostrel {

namespace fs = std::filesystem;

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The byte is unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would fall
  // below 0x20, and Cyrillic names would be refused. The colon is barred because in Windows it
  // marks a drive or a stream.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

std::optional<fs::path> insideFolder(const fs::path& root, const std::vector<std::string>& names) {
  fs::path place = root;
  for (const std::string& name : names) {
    if (!isPlainName(name)) return std::nullopt;
    // Appending an absolute path would replace `place` altogether; isPlainName has ruled that out.
    place /= pathFromUtf8(name);
  }
  // Links inside the folder may point anywhere: the place as the system
  // resolves it must still lie inside the folder as resolved.
  std::error_code ec;
  // The weak form accepts a path whose last parts do not exist yet, as with a file about to be
  // written.
  const fs::path realRoot = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  const fs::path realPlace = fs::weakly_canonical(place, ec);
  if (ec) return std::nullopt;
  // Compared by component, not as text: /a/site2 begins with the text /a/site but differs in its
  // second name.
  auto r = realRoot.begin(), p = realPlace.begin();
  for (; r != realRoot.end(); ++r, ++p) {
    if (r->empty() && std::next(r) == realRoot.end()) break;  // a trailing separator
    if (p == realPlace.end() || *r != *p) return std::nullopt;
  }
  // The path goes back as named, not as resolved.
  return place;
}

std::string writeNewFile(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) return std::generic_category().message(EEXIST);
  // The temporary name is of the pattern of writeFileAtomically's own, so
  // that one an interrupted write leaves is removed as those are.
#ifdef _WIN32
  // Windows: a rename does not replace a file that exists.
  fs::path temp = path;
  temp += ".vostrel-tmp-" + std::to_string(GetCurrentProcessId());
  if (std::string error = writeFileAtomically(temp, bytes); !error.empty()) return error;
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
    fs::remove(temp, ec);
    return std::system_category().message(static_cast<int>(GetLastError()));
  }
  return {};
#else
  fs::path temp = path;
  temp += ".vostrel-tmp-" + std::to_string(::getpid());
  if (std::string error = writeFileAtomically(temp, bytes); !error.empty()) return error;
  const int linked = ::link(temp.c_str(), path.c_str());
  const int error = errno;
  fs::remove(temp, ec);
  if (linked != 0) return std::generic_category().message(error);
  return {};
#endif
}

std::string toBase64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kDigits[(n >> shift) & 63];
  }
  // One byte left gives two digits and "==", two give three and "=": "M" becomes "TQ==" and "Ma"
  // becomes "TWE=".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned n =
        (static_cast<unsigned char>(bytes[i]) << 16) | (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += two ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict: line breaks, spaces and missing padding are refused. An empty text gives empty bytes,
// not a failure.
std::optional<std::string> fromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  const auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Padding counts only in the last two places of the last group; a digit after it, as in
      // "TQ=A", is refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else {
        if (pad) return std::nullopt;
        v[k] = value(c);
        if (v[k] < 0) return std::nullopt;
      }
    }
    const unsigned n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

}  // namespace vostrel
