// The device form of the library card: reading it, the code preview, adding
// or saving a device, and a run of devices over an address range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"
#include "core/state/lists.h"
#include "core/state/outcome.h"

namespace vostrel {

// The form's button: adding a device, or saving the one being edited.
inline constexpr std::string_view ADD_DEVICE_BUTTON = "Добавить";
inline constexpr std::string_view SAVE_DEVICE_BUTTON = "💾 Сохранить";

// The form's fields as the page reads them, untouched.
struct FormFields {
  std::string name, ppkp, shs, zone, addr, type;
  bool any = false;  // "любой адрес в зоне (*)"
};

// `readForm`: a record without identifier, members in the order `name`,
// `ppkp`, `shs`, `zone`, `addr`, `type`; each text trimmed, the address "*"
// when `any` is ticked.
Device readForm(const FormFields& f);

// The device code of the form's values as typed, nothing validated: an empty
// panel, loop, zone or address counts as "0", a type with no choice as "00".
std::string codePreview(const FormFields& f);

struct DeviceSaved {
  Edit edit;
  bool saved = false;      // the form passed its check: the page empties the name
  bool endEdit = false;    // edit mode ends
  std::optional<std::string> nextAddr;  // the address field's new text
};

// `addOrUpdateDevice`: refused with "Проверьте: {errors}" unless the form
// passes validDev; otherwise the record padded to its widths replaces the
// one being edited (`editId`, when given and still there) or is appended
// with a new identifier. Stores the library; redraws the list and the
// editor's device lists. When another device of the library has the same
// code, the notice "Такой код уже есть: «{name}»" names the first of them.
// `codes`, when given, holds each device's code in library order (see
// library_index.h), so the look for the same code makes none.
DeviceSaved addOrUpdateDevice(const Lists& now, const FormFields& f, const std::optional<std::string>& editId,
                              const std::vector<std::string>* codes = nullptr);

// `makeRange`: one record per address from `from` to `to` (either order),
// named "{prefix} {address}", with the form's panel, loop, zone and type.
Edit makeRange(const Lists& now, const FormFields& f, const std::string& prefix, const std::string& from,
               const std::string& to);

// Deleting one device (no question), and emptying the library (after the
// user said yes). Both store the library.
// `ids`, when given, holds each device's identifier in library order.
Edit delDevice(const Lists& now, const std::string& id, const std::vector<std::string>* ids = nullptr);
Edit clearDevices(const Lists& now);

// The record with that identifier, for the form's edit mode.
std::optional<Device> deviceById(const Lists& now, const std::string& id);

}  // namespace vostrel
