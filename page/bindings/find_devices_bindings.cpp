// The library's search for the page: the search box and the editor rows'
// device filters ask the same, of one search made for each version of the
// library.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "core/library/find_devices.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

DeviceSearch& liveSearch() {
  static ForLibrary<DeviceSearch> search;
  return search.get([](const std::vector<Device>& devices) { return deviceSearch(devices); });
}

// The positions in the library of the devices the text finds, ascending.
val findDevicesJs(val text) {
  std::string out = "[";
  for (std::size_t i : findDevices(liveSearch(), jsString(text))) {
    if (out.size() > 1) out += ',';
    out += std::to_string(i);
  }
  return jsonTextToJs(out + ']');
}

// The identifiers of the devices the text finds, in library order.
val findDeviceIdsJs(val text) {
  DeviceSearch& search = liveSearch();
  std::vector<std::string_view> ids;
  for (std::size_t i : findDevices(search, jsString(text))) ids.push_back(search.ids[i]);
  return textsToJs(ids);
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(find_devices) {
  using namespace vostrel;
  expose("findDevices", &findDevicesJs);
  expose("findDeviceIds", &findDeviceIdsJs);
}
