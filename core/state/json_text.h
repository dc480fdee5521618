// Writing texts as JSON strings quickly, exactly as the stored forms have
// always been written (compact, letters as they are, control characters
// escaped); the lists of a large site are written at every change.
#pragma once

#include <string>
#include <string_view>

namespace vostrel {

// Whether `s` is well-formed UTF-8 (no surrogates, no overlong forms).
bool isValidUtf8(std::string_view s);

// Appends `s` as a JSON string with its quotes. Text that is not valid UTF-8
// gets replacement characters, as the JSON library writes it.
void appendJsonString(std::string& out, std::string_view s);

// Appends a JSON object of text members, in the order `members` gives them
// (any range of pairs of texts).
template <class Members>
void appendJsonObject(std::string& out, const Members& members) {
  out += '{';
  bool first = true;
  for (const auto& [key, value] : members) {
    if (!first) out += ',';
    first = false;
    appendJsonString(out, key);
    out += ':';
    appendJsonString(out, value);
  }
  out += '}';
}

// Appends a JSON array of texts (any range of texts).
template <class Texts>
void appendJsonStrings(std::string& out, const Texts& texts) {
  out += '[';
  bool first = true;
  for (const auto& text : texts) {
    if (!first) out += ',';
    first = false;
    appendJsonString(out, text);
  }
  out += ']';
}

}  // namespace vostrel
