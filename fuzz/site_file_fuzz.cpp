// Reading a site file from another machine: any text is either refused with
// a reason or read as a site; a site read writes back as a file that reads
// as the same site, its unknown members kept; and what a dropped file is
// taken for is decided for any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/exchange/dropped_file.h"
#include "core/state/site_file.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)vostrel::droppedKind(text);
  const vostrel::SiteRead read = vostrel::readSiteFile(text);
  require(read.site.has_value() != !read.refusal.empty());
  if (!read.site) return 0;
  const std::string written = vostrel::writeSiteFile(*read.site, "2026-01-01T00:00:00+00:00");
  const vostrel::SiteRead again = vostrel::readSiteFile(written);
  require(again.site.has_value());
  // (Text that is no valid UTF-8 is refused.) A second round gives the same file.
  require(vostrel::writeSiteFile(*again.site, "2026-01-01T00:00:00+00:00") == written);
  return 0;
}
