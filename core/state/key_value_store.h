// The key-value store the working state is kept in. In a browser it is the
// web view's localStorage; in the program the texts of the working-copy file
// (`FileUnitStore`, working_copy.h); in native tests an in-memory map.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vostrel {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The text last written under key, or nothing for a key never written.
  virtual std::optional<std::string> get(std::string_view key) = 0;
  // Replaces the value. Gives an empty text when written, otherwise why the
  // store refused ("QuotaExceededError: …").
  virtual std::string set(std::string_view key, const std::string& value) = 0;
};

class MemoryStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override {
    const auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::string set(std::string_view key, const std::string& value) override {
    if (!refusal.empty()) return refusal;
    values[std::string(key)] = value;
    return {};
  }

  std::map<std::string, std::string> values;
  std::string refusal;  // when set, every write is refused with this reason
};

}  // namespace vostrel
