#include "core/state/json_text.h"

#include <nlohmann/json.hpp>

#include "core/model/utf8.h"

namespace vostrel {

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Step step = utf8Step(s, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

void appendJsonString(std::string& out, std::string_view s) {
  if (!isValidUtf8(s)) {
    out += nlohmann::ordered_json(std::string(s)).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  // Room made at once for a long text only: reserving for each of many short
  // ones would give up the string's own doubling.
  if (s.size() > 4096) out.reserve(out.size() + s.size() + s.size() / 8 + 2);
  out += '"';
  // Runs that need no escape are copied whole: a site's stored lists are
  // megabytes of such text between a few quotes.
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[(c >> 4) & 0xF];
        out += kHex[c & 0xF];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

}  // namespace vostrel
