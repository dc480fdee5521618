// What the library's search looks in, for the tests.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/library/device_list_view.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

// What the search looks in, in library order: { ids: [..], hay: [..] }, each
// hay the row's name, code, "зона {zone}" and type label joined by line
// breaks. A search text comes from a one-line field, so it never holds a
// line break and never matches across two of the four.
val deviceSearchJs() {
  std::vector<std::string_view> ids;
  std::vector<std::string> hay;
  for (const Device& d : liveState().devices()) {
    const DeviceRow r = deviceRow(d);
    ids.push_back(d.get("id"));
    hay.push_back(r.name + '\n' + r.code + '\n' + r.zoneText + '\n' + r.label);
  }
  return JsRecord().texts("ids", ids).texts("hay", hay).toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(library_for_tests) {
  using namespace vostrel;
  expose("deviceSearch", &deviceSearchJs);
}
