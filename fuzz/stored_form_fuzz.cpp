// Reading a stored list at start-up: whatever the quick reader takes, the
// general JSON reader takes the same, member for member and without a fault;
// and the program's own form of whatever the general reader took is taken by
// the quick reader and gives the same records back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/state/stored_form.h"
#include "core/state/stored_scan.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const auto devices = vostrel::readStoredDevicesGeneral(text);
  if (const auto quick = vostrel::scanStoredDevices(text))
    require(devices.fault == vostrel::StoredFault::none && devices.items == *quick);
  const auto devicesBack = vostrel::scanStoredDevices(vostrel::devicesToStored(devices.items));
  require(devicesBack && *devicesBack == devices.items);

  const auto formulas = vostrel::readStoredFormulasGeneral(text);
  if (const auto quick = vostrel::scanStoredFormulas(text))
    require(formulas.fault == vostrel::StoredFault::none && formulas.items == *quick);
  const auto formulasBack = vostrel::scanStoredFormulas(vostrel::formulasToStored(formulas.items));
  require(formulasBack && *formulasBack == formulas.items);
  return 0;
}
