// Plain JavaScript values between the core and the page, made one way: what
// the bindings hand the page is written as JSON text and taken over in one
// crossing (JSON.parse of the text), so a list of thousands of rows costs one
// call, not one per member, and text that is not valid UTF-8 comes out with
// replacement characters wherever it goes. Texts the page hands the core are
// taken in the text form JavaScript's own String(v) gives them.
#pragma once

#include <emscripten/val.h>

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/json_text.h"

namespace vostrel {

// The text form JavaScript's own String(v) gives: 7.5 -> "7.5",
// undefined -> "undefined", null -> "null", 1e21 -> "1e+21".
std::string jsString(const emscripten::val& v);

// Each element of a JavaScript list (an array or any array-like) in its text
// form (String(v)); null or undefined gives none.
std::vector<std::string> textsFromJs(const emscripten::val& list);

// JSON text already written, as the JavaScript value it describes.
emscripten::val jsonTextToJs(const std::string& text);

// One text as a JavaScript string.
emscripten::val textToJs(std::string_view text);

// A list of texts (any range of texts) as one JavaScript array of strings.
template <class Texts>
emscripten::val textsToJs(const Texts& texts) {
  std::string out;
  appendJsonStrings(out, texts);
  return jsonTextToJs(out);
}

class JsList;

// A plain JavaScript object, written member by member; its members keep the
// order they are written in.
class JsRecord {
 public:
  JsRecord& text(std::string_view key, std::string_view value);
  template <std::integral N>
    requires(!std::same_as<N, bool>)
  JsRecord& number(std::string_view key, N value) {
    return raw(key, std::to_string(value));
  }
  JsRecord& boolean(std::string_view key, bool value) { return raw(key, value ? "true" : "false"); }
  JsRecord& null(std::string_view key) { return raw(key, "null"); }
  template <class Texts>
  JsRecord& texts(std::string_view key, const Texts& values) {
    name(key);
    appendJsonStrings(json_, values);
    return *this;
  }
  JsRecord& record(std::string_view key, const JsRecord& value);
  JsRecord& list(std::string_view key, const JsList& value);
  // A value JSON cannot carry (a Uint8Array of bytes). It takes its place
  // among the members once the object is made, so only the record that is
  // handed over may hold one, not one nested in another.
  JsRecord& value(std::string_view key, emscripten::val value);

  emscripten::val toJs() const;

 private:
  friend class JsList;
  std::string json() const { return json_ + '}'; }
  void name(std::string_view key);
  JsRecord& raw(std::string_view key, std::string_view json);

  std::string json_ = "{";  // the members so far, without the closing brace
  std::vector<std::pair<std::string, emscripten::val>> values_;
};

// A JavaScript array of records, of lists, of numbers or of texts, written
// element by element.
class JsList {
 public:
  JsList& record(const JsRecord& r);
  JsList& list(const JsList& l);
  JsList& text(std::string_view value);
  template <std::integral N>
    requires(!std::same_as<N, bool>)
  JsList& number(N value) {
    next();
    json_ += std::to_string(value);
    return *this;
  }

  emscripten::val toJs() const { return jsonTextToJs(json_ + ']'); }

 private:
  friend class JsRecord;
  void next();

  std::string json_ = "[";  // the elements so far, without the closing bracket
};

}  // namespace vostrel
