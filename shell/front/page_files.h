// The page files packed inside the executable, Brotli-compressed and looked
// up by path. A file is packed alone or with others in one stream (the
// program's page, whose modules and WebAssembly files share much and pack
// smaller together): then it is the range of the stream's bytes from its
// offset, and serving it unpacks the stream only as far as its end.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vostrel {

struct PageFile {
  std::string_view path;  // "/index.html"
  std::span<const unsigned char> packed;  // the stream it is in
  std::size_t plainSize;                  // its own size
  std::size_t offset = 0;                 // where it starts in the unpacked stream
  std::size_t streamSize = 0;             // the unpacked stream's size; 0: the file's alone
};

// The table generated at build time from the built page.
std::span<const PageFile> packedPageFiles();

struct ServedFile {
  std::string body;
  std::string_view contentType;
};

// The content type a path is served with, chosen by its extension.
std::string_view contentTypeFor(std::string_view path);

// Looks a request path up ("/index.html", "index.html", "/" and "" all name
// the start page; a query or fragment is ignored) and unpacks it. Nothing
// when the path is not packed or its stream does not unpack to its size.
std::optional<ServedFile> servePageFile(std::span<const PageFile> files, std::string_view requestPath);

}  // namespace vostrel
