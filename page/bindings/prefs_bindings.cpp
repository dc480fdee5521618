// The theme and font-size decisions for the page, under the page's names.
// Arguments are taken in their JavaScript text form, so a missing attribute
// (null) counts as any other non-dark theme.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "core/state/prefs.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"

namespace vostrel {
namespace {

using emscripten::val;

std::string nextThemeJs(val currentAttr) { return nextTheme(jsString(currentAttr)); }

std::string themeButtonTextJs(val theme) { return themeButtonText(jsString(theme)); }

std::string fontSizeAfterBumpJs(val currentFs, int step) { return fontSizeAfterBump(jsString(currentFs), step); }

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(prefs) {
  vostrel::expose("nextTheme", &vostrel::nextThemeJs);
  vostrel::expose("themeButtonText", &vostrel::themeButtonTextJs);
  vostrel::expose("fontSizeAfterBump", &vostrel::fontSizeAfterBumpJs);
  vostrel::expose("prefNotSavedMessage", +[](emscripten::val error) {
    return vostrel::prefNotSavedMessage(vostrel::jsString(error));
  });
}
