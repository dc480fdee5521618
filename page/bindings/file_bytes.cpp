/*
 * Gives a page value's bytes as a view into storage the object owns.
 */
#include "page/bindings/file_bytes.h"

namespace vostrel {

using emscripten::val;

FileBytes::FileBytes(const val& v) {
  const val u8 = val::global("Uint8Array");
  const val view = v.instanceof(val::global("ArrayBuffer")) ? u8.new_(v) : v;
  if (!view.instanceof(u8)) {
    copy_ = v.as<std::string>();
    bytes_ = copy_;
    return;
  }
  const std::size_t n = view["length"].as<std::size_t>();
  data_.reset(new unsigned char[n]);
  // The memory view is made after the allocation, since growing WebAssembly memory would detach
  // it.
  val(emscripten::typed_memory_view(n, data_.get())).call<void>("set", view);
  bytes_ = {reinterpret_cast<const char*>(data_.get()), n};
}

}  // namespace vostrel
