/*
 * Maps a view to its redraw name; a value outside the enumerators gives an empty text.
 */
#include "core/state/outcome.h"

namespace vostrel {

std::string_view viewName(View v) {
  switch (v) {
    case View::renderDevices: return "renderDevices";
    case View::refreshSelects: return "refreshSelects";
    case View::renderFormulas: return "renderFormulas";
    case View::updateFormula: return "update";
  }
  return "";
}

}  // namespace vostrel
