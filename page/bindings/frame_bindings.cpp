// The order of groups for the page's groupBy, under the page's name.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/compose/group_order.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"

namespace vostrel {
namespace {

using emscripten::val;

// Takes any array-like of keys, each in its JavaScript text form (so a
// number 7 is the key "7"); gives a new array of texts.
val groupKeyOrderJs(val keys) { return textsToJs(groupKeyOrder(textsFromJs(keys))); }

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(frame) {
  vostrel::expose("groupKeyOrder", &vostrel::groupKeyOrderJs);
}
