// Formula terms, the reading of formulas and the formula pattern under the
// page's names, for the tests, taking and returning plain JavaScript values.
// Every argument is taken in the text form JavaScript's String(v) gives it.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "core/model/formula_pattern.h"
#include "core/model/formula_term.h"
#include "core/model/parse_formula.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"

namespace vostrel {
namespace {

using emscripten::val;

// hex2(10) is "0A", hex2(7.9) is "07", hex2("abc") is "00".
std::string hex2Js(val sec) { return hex2(std::string_view(jsString(sec))); }

std::string zPartJs(val z) { return zPart(jsString(z)); }

std::string aPartJs(val a) { return aPart(jsString(a)); }

std::string mkTermJs(val ppkp, val shs, val zone, val addr, val type, val sfx) {
  return mkTerm(jsString(ppkp), jsString(shs), jsString(zone), jsString(addr), jsString(type),
                jsString(sfx));
}

JsList termsList(const std::vector<Term>& terms) {
  JsList list;
  for (const Term& t : terms) list.record(JsRecord().text("op", t.op).text("code", t.code).text("sfx", t.sfx));
  return list;
}

// { L: [{op, code, sfx}, ...], R: [...] }, or null when the text has no "=".
val parseFormulaJs(val f) {
  const std::optional<ParsedFormula> parsed = parseFormula(jsString(f));
  if (!parsed) return val::null();
  return JsRecord().list("L", termsList(parsed->L)).list("R", termsList(parsed->R)).toJs();
}

// The whole formulas in the text, in order, as an array of strings.
val findFormulasJs(val text) { return textsToJs(findFormulas(jsString(text))); }

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(formula) {
  using namespace vostrel;
  expose("hex2", &hex2Js);
  expose("zPart", &zPartJs);
  expose("aPart", &aPartJs);
  expose("mkTerm", &mkTermJs);
  expose("parseFormula", &parseFormulaJs);
  expose("findFormulas", &findFormulasJs);
}
