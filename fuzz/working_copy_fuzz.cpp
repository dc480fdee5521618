// Reading the working-copy file at start-up: whatever it holds, a readable
// copy's texts come back the same from the file the program writes of
// them, and checking its commit record never fails on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state/working_copy.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vostrel::WorkingCopyFile read = vostrel::readWorkingCopyFile(text);
  if (read.readable) {
    const vostrel::WorkingCopyFile again = vostrel::readWorkingCopyFile(vostrel::workingCopyFileText(read.texts));
    require(again.readable && again.texts == read.texts);
  }
  const vostrel::UnitCheck check = vostrel::checkUnit(std::string(text), {std::nullopt, std::string("0"), std::nullopt});
  require(check.legacy == false);
  (void)vostrel::readUnstoredMarker(std::string(text));
  return 0;
}
