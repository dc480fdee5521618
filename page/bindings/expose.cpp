/*
 * Holds the registered names in one list, built on first use so initialization order cannot
 * matter.
 */
#include "page/bindings/expose.h"

#include "page/bindings/js_values.h"

namespace vostrel {

std::vector<std::string>& coreNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace vostrel

EMSCRIPTEN_BINDINGS(names) {
  emscripten::function("coreNames", +[] { return vostrel::textsToJs(vostrel::coreNames()); });
}
