#include "page/bindings/js_values.h"

#include <nlohmann/json.hpp>

namespace vostrel {

using emscripten::val;

std::string jsString(const val& v) { return val::global("String")(v).as<std::string>(); }

std::vector<std::string> textsFromJs(const val& list) {
  std::vector<std::string> texts;
  if (list.isNull() || list.isUndefined()) return texts;
  // The list crosses as one JSON text, read at once here, rather than
  // element by element.
  const val asTexts = val::global("Array").call<val>("from", list, val::global("String"));
  const std::string joined = val::global("JSON").call<std::string>("stringify", asTexts);
  const auto parsed = nlohmann::json::parse(joined, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_array()) {
    texts.reserve(parsed.size());
    for (const auto& t : parsed) texts.push_back(t.get<std::string>());
    return texts;
  }
  // A lone surrogate (which no formula or name the tool makes holds) is
  // escaped by JSON.stringify in a way the JSON library refuses: read such a
  // list one element at a time instead.
  const unsigned n = asTexts["length"].as<unsigned>();
  texts.reserve(n);
  for (unsigned i = 0; i < n; ++i) texts.push_back(asTexts[i].as<std::string>());
  return texts;
}

// The text goes to JavaScript as a view of WebAssembly memory decoded at once
// by the web view's TextDecoder: handing over a std::string would have embind
// walk it byte by byte in JavaScript.
val jsonTextToJs(const std::string& text) {
  static const val decoder = val::global("TextDecoder").new_();
  const val view(emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())));
  return val::global("JSON").call<val>("parse", decoder.call<val>("decode", view));
}

val textToJs(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return jsonTextToJs(out);
}

void JsRecord::name(std::string_view key) {
  if (json_.size() > 1) json_ += ',';
  appendJsonString(json_, key);
  json_ += ':';
}

JsRecord& JsRecord::raw(std::string_view key, std::string_view json) {
  name(key);
  json_ += json;
  return *this;
}

JsRecord& JsRecord::text(std::string_view key, std::string_view value) {
  name(key);
  appendJsonString(json_, value);
  return *this;
}

// A nested value's text is copied in with its closing mark, not made whole
// first: a list of thousands of rows is copied once.
JsRecord& JsRecord::record(std::string_view key, const JsRecord& value) {
  name(key);
  json_ += value.json_;
  json_ += '}';
  return *this;
}

JsRecord& JsRecord::list(std::string_view key, const JsList& value) {
  name(key);
  json_ += value.json_;
  json_ += ']';
  return *this;
}

JsRecord& JsRecord::value(std::string_view key, val value) {
  values_.emplace_back(std::string(key), std::move(value));
  return null(key);
}

val JsRecord::toJs() const {
  val out = jsonTextToJs(json());
  // Setting a member the text already holds keeps its place.
  for (const auto& [key, value] : values_) out.set(key, value);
  return out;
}

JsList& JsList::text(std::string_view value) {
  next();
  appendJsonString(json_, value);
  return *this;
}

void JsList::next() {
  if (json_.size() > 1) json_ += ',';
}

JsList& JsList::record(const JsRecord& r) {
  next();
  json_ += r.json_;
  json_ += '}';
  return *this;
}

JsList& JsList::list(const JsList& l) {
  next();
  json_ += l.json_;
  json_ += ']';
  return *this;
}

}  // namespace vostrel
