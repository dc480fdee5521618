// The formula wizard: formulas generated from the device library zone by
// zone. Sensor devices (SENSOR_SET) trigger, output devices (SOUNDER_SET)
// act; other types (such as "07") are never used. Every formula joins its
// terms with "+"; trigger terms carry "0100", action terms "01" and the
// delay byte. The generators only compute: the page hands their lists to
// addFormulas, which drops what the formula list already holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"
#include "core/state/library_index.h"

namespace vostrel {

// The wizard's zone line (`updateZoneInfo`): "Зон: {count} — " and one entry
// "{zone} ({s}дат/{a}опов)" per zone, zones sorted as text; for an empty
// library "Нет устройств — импортируйте .cfg или добавьте.".
// Told from the library's zone counts (library_index.h), kept from one
// change to the next, or from the library itself.
std::string zoneInfoTextOf(const ZoneCounts& zones);
std::string zoneInfoText(const std::vector<Device>& devices);

// The zones of the library, each once, sorted as text by character code
// ("**" before "00"): the rows and columns of the wizard's zone matrix.
std::vector<std::string> wizardZones(const std::vector<Device>& devices);

// What the matrix box shows (`openMatrix`): the zones, the caption over the
// matrix in pieces (every second one, from the second, in bold) and the
// corner's text; or, for an empty library, only the notice "Нет устройств"
// (the box is left as it was).
struct MatrixSetup {
  std::vector<std::string> zones;
  std::vector<std::string> caption;
  std::string corner;
  std::string toast;
};

// The name of the matrix's box for zone `trigger`'s sensors and zone
// `action`'s outputs: "Датчики зоны {trigger} → оповещатели зоны {action}".
std::string matrixCellLabel(std::string_view trigger, std::string_view action);
MatrixSetup matrixSetup(const std::vector<Device>& devices);

// One side of a generated formula. Compact (`wild`): for each panel and
// loop of `devs`, in the order its first device stands in `devs`, one term
// per distinct type of its devices (in order of first occurrence), with the
// zone given and the address wildcard; no device is left out. Otherwise
// each device's code followed by `sfx`, in order. Terms joined by "+".
// `devs` must not be empty.
std::string sideStr(const std::vector<const Device*>& devs, std::string_view zone, bool wild, std::string_view sfx);

// `delay` is the delay field's text form; hex2 makes the delay byte of it
// ("" gives "00"). A delay above 255 s is refused before anything is
// generated: wizardDelayRefusal gives DELAY_TOO_LONG for it, and nothing for
// a delay the byte holds.
std::string wizardDelayRefusal(std::string_view delay);

// Each zone's sensors to that zone's outputs; zones sorted as text, a zone
// lacking either kind is skipped.
std::vector<std::string> genZoneFormulas(const std::vector<Device>& devices, bool wild, std::string_view delay);

// Each numbered zone's sensors to the outputs of zones N-1, N and N+1 (those
// the library has, within 00..99), zones in numeric order; zone texts that
// are not a decimal number (such as "**") are left out.
std::vector<std::string> genNeighbors(const std::vector<Device>& devices, bool wild, std::string_view delay);

// All sensors to all outputs: one formula in full mode; in compact mode one
// per panel-and-loop key (`ppkp` + `shs`) that has both kinds, with zone and
// address wildcards, keys in the group order of group_order.h.
std::vector<std::string> genAll(const std::vector<Device>& devices, bool wild, std::string_view delay);

// A pair of the wizard's zone matrix: the sensors of zone `t` trigger the
// outputs of zone `a`.
struct ZonePair {
  std::string t;
  std::string a;
};

// One formula per pair, in the given order; a pair lacking either kind
// (a zone the library no longer has included) is skipped.
std::vector<std::string> genMatrix(const std::vector<Device>& devices, const std::vector<ZonePair>& pairs, bool wild,
                                   std::string_view delay);

// "Создать формулы" of the matrix: with no ticked pair only the notice
// "Ничего не отмечено"; with a delay above 255 s only DELAY_TOO_LONG;
// otherwise the formulas of genMatrix (possibly none,
// which addFormulas reports).
struct MatrixFormulas {
  std::vector<std::string> formulas;
  std::string toast;
};
MatrixFormulas matrixFormulas(const std::vector<Device>& devices, const std::vector<ZonePair>& pairs, bool wild,
                              std::string_view delay);

}  // namespace vostrel
