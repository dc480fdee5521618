#include "page/bindings/expose.h"

#include "core/state/json_text.h"

namespace vostrel {

std::vector<std::string>& coreNames() {
  static std::vector<std::string> names;
  return names;
}

emscripten::val jsonToJs(const nlohmann::ordered_json& j) {
  using Json = nlohmann::ordered_json;
  return emscripten::val::global("JSON").call<emscripten::val>(
      "parse", j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

emscripten::val jsonTextToJs(const std::string& text) {
  return emscripten::val::global("JSON").call<emscripten::val>("parse", text);
}

void appendTextObject(std::string& out, std::initializer_list<std::pair<const char*, std::string_view>> members) {
  appendJsonObject(out, members);
}

}  // namespace vostrel

EMSCRIPTEN_BINDINGS(names) {
  emscripten::function("coreNames", +[] {
    emscripten::val list = emscripten::val::array();
    for (const std::string& n : vostrel::coreNames()) list.call<void>("push", n);
    return list;
  });
}
