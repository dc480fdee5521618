#include "page/bindings/expose.h"

#include "core/state/json_text.h"

namespace vostrel {

std::vector<std::string>& coreNames() {
  static std::vector<std::string> names;
  return names;
}

emscripten::val jsonToJs(const nlohmann::ordered_json& j) {
  return jsonTextToJs(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// The text goes to JavaScript as a view of WebAssembly memory decoded at once
// by the web view's TextDecoder: handing over a std::string would have embind
// walk it byte by byte in JavaScript.
emscripten::val jsonTextToJs(const std::string& text) {
  using emscripten::val;
  static const val decoder = val::global("TextDecoder").new_();
  const val view(emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())));
  return val::global("JSON").call<val>("parse", decoder.call<val>("decode", view));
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
