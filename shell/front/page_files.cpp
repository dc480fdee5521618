#include "shell/front/page_files.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

#include "shell/front/app_config.h"

namespace vostrel {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "?v=1" is cut to "", becomes "/" and then gets the start page's name.
std::string normalise(std::string_view path) {
  path = path.substr(0, path.find_first_of("?#"));
  std::string out(path);
  if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
  if (out == "/") out += app::kStartPage;
  return out;
}

// The stream unpacked whole must be exactly its size; unpacked in part, it
// must still have more to give after the file's end.
std::optional<std::string> unpack(const PageFile& file) {
  const std::size_t end = file.offset + file.plainSize;
  const std::size_t whole = file.streamSize ? file.streamSize : file.plainSize;
  if (end < file.offset || end > whole) return std::nullopt;
  std::string plain(end, '\0');
  if (end == whole) {
    std::size_t size = plain.size();
    const auto result = BrotliDecoderDecompress(file.packed.size(), file.packed.data(), &size,
                                                reinterpret_cast<std::uint8_t*>(plain.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != end) return std::nullopt;
  } else {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return std::nullopt;
    std::size_t inLeft = file.packed.size(), outLeft = plain.size();
    const std::uint8_t* in = file.packed.data();
    auto* out = reinterpret_cast<std::uint8_t*>(plain.data());
    const auto result = BrotliDecoderDecompressStream(state, &inLeft, &in, &outLeft, &out, nullptr);
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT || outLeft != 0) return std::nullopt;
  }
  plain.erase(0, file.offset);
  return plain;
}

}  // namespace

std::string_view contentTypeFor(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".svg", "image/svg+xml"},
      {".wasm", "application/wasm"},
  }};
  for (const auto& [ext, type] : kTypes)
    if (endsWith(path, ext)) return type;
  return "application/octet-stream";
}

std::optional<ServedFile> servePageFile(std::span<const PageFile> files, std::string_view requestPath) {
  const std::string path = normalise(requestPath);
  for (const PageFile& file : files) {
    if (file.path != path) continue;
    auto body = unpack(file);
    if (!body) return std::nullopt;
    // The type points to a string literal, so it stays valid after path is gone.
    return ServedFile{std::move(*body), contentTypeFor(path)};
  }
  return std::nullopt;
}

}  // namespace vostrel
