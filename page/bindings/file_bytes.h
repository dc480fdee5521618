// A file's bytes from the page (a Uint8Array or an ArrayBuffer), in one copy
// into WebAssembly memory. Embind's own conversion to std::string copies byte
// by byte in JavaScript, which for a file of megabytes costs more than reading
// it. Anything else goes through embind's conversion (a text, or its
// refusal).
#pragma once

#include <emscripten/val.h>

#include <memory>
#include <string>
#include <string_view>

namespace vostrel {

class FileBytes {
 public:
  explicit FileBytes(const emscripten::val& v);
  FileBytes(const FileBytes&) = delete;  // the view may point into the object
  FileBytes& operator=(const FileBytes&) = delete;
  std::string_view view() const { return bytes_; }

 private:
  std::unique_ptr<unsigned char[]> data_;
  std::string copy_;
  std::string_view bytes_;
};

}  // namespace vostrel
