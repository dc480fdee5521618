// Every function the bindings offer the page is registered through `expose`,
// which also remembers its name: the page builds its one core object from
// `coreNames()`, so the list of what core offers is kept in one place, here.
#pragma once

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/json_text.h"

namespace vostrel {

std::vector<std::string>& coreNames();

template <class F>
void expose(const char* name, F fn) {
  emscripten::function(name, fn);
  coreNames().push_back(name);
}

// A JSON value as a plain JavaScript value, in one crossing (JSON.parse of
// its text): lists of thousands of rows cost one call, not one per member.
// Text that is not valid UTF-8 comes out with replacement characters.
emscripten::val jsonToJs(const nlohmann::ordered_json& j);

// The same for JSON text already written (with appendJsonString and the
// like), which is far quicker than a JSON tree for lists of thousands.
emscripten::val jsonTextToJs(const std::string& text);

// A list of texts (any range of texts) as one JavaScript array, in one
// crossing however long; text that is not valid UTF-8 shows replacement
// characters.
template <class Texts>
emscripten::val textsToJs(const Texts& texts) {
  std::string out;
  appendJsonStrings(out, texts);
  return jsonTextToJs(out);
}

// A JSON object of text members, written in the given order.
void appendTextObject(std::string& out, std::initializer_list<std::pair<const char*, std::string_view>> members);

}  // namespace vostrel
