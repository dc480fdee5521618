// The ControlConfig folder the user chose in the system's folder dialog:
// the page reads and writes files inside it, named by their path of plain
// names below it, and nothing else. A name is one component (no separator,
// no "." or "..", no control character), and a path that leads outside the
// folder through a link is refused as well.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

bool isPlainName(std::string_view name);

// The file or folder `names` leads to inside `root`, or nothing when a name
// is not plain or the place lies outside the folder.
std::optional<std::filesystem::path> insideFolder(const std::filesystem::path& root, const std::vector<std::string>& names);

// Writes a file that must not exist yet: written whole and flushed under a
// temporary name, then linked under its own name, which fails when a file
// of that name has come in the meantime; an existing file is never
// replaced. Empty when written, else why not.
std::string writeNewFile(const std::filesystem::path& path, std::string_view bytes);

std::string toBase64(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace vostrel
