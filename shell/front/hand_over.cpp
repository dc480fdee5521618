#include "shell/front/hand_over.h"

#include <nlohmann/json.hpp>

namespace vostrel {

std::string handOverText(const std::vector<std::string>& files) {
  return nlohmann::json(files).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::string> handOverFiles(std::string_view text) {
  std::vector<std::string> files;
  if (text.size() > kHandOverLimit) return files;
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) return files;
  for (const nlohmann::json& path : list)
    if (path.is_string() && !path.get_ref<const std::string&>().empty()) files.push_back(path.get<std::string>());
  return files;
}

Claim claimDataFolder(const std::function<LockTry()>& lock, const std::function<HandOver()>& handOver,
                      const std::function<void()>& pause, int attempts) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const LockTry tried = lock();
    if (tried != LockTry::held) return Claim::ours;
    const HandOver handed = handOver();
    if (handed == HandOver::taken) return Claim::handedOver;
    if (handed == HandOver::unanswered) return Claim::held;
    pause();
  }
  return Claim::held;
}

}  // namespace vostrel
