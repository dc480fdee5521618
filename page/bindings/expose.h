// Every function the bindings offer the page is registered through `expose`,
// which also remembers its name: the page builds its one core object from
// `coreNames()`, so the list of what core offers is kept in one place, here.
#pragma once

#include <emscripten/bind.h>

#include <string>
#include <vector>

namespace vostrel {

std::vector<std::string>& coreNames();

template <class F>
void expose(const char* name, F fn) {
  emscripten::function(name, fn);
  coreNames().push_back(name);
}

}  // namespace vostrel
