#include "shell/front/granted_paths.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "shell/front/site_files.h"

namespace vostrel {

GrantedPaths::GrantedPaths(std::filesystem::path file) : file_(std::move(file)) {
  const FileRead read = readWholeFile(file_, 1u << 20);
  if (!read.bytes) return;
  const auto list = nlohmann::json::parse(*read.bytes, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return;
  for (const auto& p : list)
    if (p.is_string() && isSitePath(p.get_ref<const std::string&>()) && !granted(p.get_ref<const std::string&>()) &&
        paths_.size() < kGrantedLimit)
      paths_.push_back(p.get<std::string>());
}

void GrantedPaths::putInFront(const std::string& path) {
  if (!paths_.empty() && paths_.front() == path) return;
  std::erase(paths_, path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kGrantedLimit) paths_.resize(kGrantedLimit);
  if (file_.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  // A list that cannot be written still holds for this run.
  writeFileAtomically(file_, nlohmann::json(paths_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void GrantedPaths::grant(const std::string& path) {
  if (isSitePath(path)) putInFront(path);
}

void GrantedPaths::used(const std::string& path) {
  if (granted(path)) putInFront(path);
}

bool GrantedPaths::granted(std::string_view path) const {
  return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

}  // namespace vostrel
