// Every function the bindings offer the page is registered through `expose`,
// which also remembers its name: the page builds its one core object from
// `coreNames()`, so the list of what core offers is kept in one place, here.
#pragma once

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

}  // namespace vostrel
