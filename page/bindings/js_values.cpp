#include "page/bindings/js_values.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>

// The page's texts, encoded by the web view's TextEncoder one after the
// other into one byte array, with where each ends: two copies into
// WebAssembly memory for the whole list, rather than a crossing per text.
// A lone surrogate, which no formula or name the tool makes holds, becomes
// a replacement character, as in every other text from the page.
EM_JS(emscripten::EM_VAL, vostrelPackTexts, (emscripten::EM_VAL handle), {
  const texts = Array.from(Emval.toValue(handle), String);
  const encoder = new TextEncoder();
  const parts = texts.map((t) => encoder.encode(t));
  const ends = new Uint32Array(parts.length);
  let total = 0;
  parts.forEach((part, i) => { total += part.length; ends[i] = total; });
  const bytes = new Uint8Array(total);
  parts.forEach((part, i) => bytes.set(part, ends[i] - part.length));
  return Emval.toHandle({ bytes, ends });
});

namespace vostrel {

using emscripten::val;

std::string jsString(const val& v) { return val::global("String")(v).as<std::string>(); }

std::vector<std::string> textsFromJs(const val& list) {
  std::vector<std::string> texts;
  if (list.isNull() || list.isUndefined()) return texts;
  const val packed = val::take_ownership(vostrelPackTexts(list.as_handle()));
  const auto bytes = emscripten::convertJSArrayToNumberVector<unsigned char>(packed["bytes"]);
  const auto ends = emscripten::convertJSArrayToNumberVector<std::uint32_t>(packed["ends"]);
  texts.reserve(ends.size());
  std::uint32_t start = 0;
  for (const std::uint32_t end : ends) {
    texts.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, end - start);
    start = end;
  }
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

// Valid UTF-8 is decoded as it stands, a leading byte order mark kept as
// the text's own character; any other text goes the JSON road, which
// replaces what is not UTF-8 as every other text is replaced.
val textToJs(std::string_view text) {
  if (!isValidUtf8(text)) {
    std::string out;
    appendJsonString(out, text);
    return jsonTextToJs(out);
  }
  static const val decoder = [] {
    val options = val::object();
    options.set("ignoreBOM", true);
    return val::global("TextDecoder").new_(std::string("utf-8"), options);
  }();
  return decoder.call<val>("decode", val(emscripten::typed_memory_view(
                                         text.size(), reinterpret_cast<const unsigned char*>(text.data()))));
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
