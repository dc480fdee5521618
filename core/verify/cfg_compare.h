// The formula list against the formulas a panel's FLASH.cfg holds, or a
// control of data.db: which the other already has, which only the list has,
// which only the other has. Reads the list, changes nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// A chosen file whose bytes the web view could not read: nothing is
// compared and the output area keeps what it shows.
inline constexpr std::string_view CFG_UNREADABLE = "Не удалось прочитать файл";

// A chosen file in which neither a device entry nor a formula is found (a
// picture, a text file): it is no panel's FLASH.cfg, nothing is compared and
// the output area keeps what it shows.
inline constexpr std::string_view CFG_NOTHING_FOUND =
    "В файле не найдено ни устройств, ни формул. Это точно FLASH.cfg с панели?";

// How many of the list's own formulas are listed by name under the counts.
inline constexpr std::size_t ONLY_OURS_SHOWN = 80;

// The comparison's counts as they are headed; the third is the other's own
// (`onlyTheirsLabel`).
inline constexpr std::string_view MATCHING_LABEL = "Совпадает";
inline constexpr std::string_view ONLY_OURS_LABEL = "только у нас";

struct CfgComparison {
  // Set when the file is refused (CFG_NOTHING_FOUND); nothing else is then.
  std::string refusal;
  // Entries of the list counted one by one (a text standing twice counts
  // twice); the panel's formulas are distinct already.
  std::size_t matching = 0;
  std::size_t onlyOurs = 0;
  // The panel's formulas the list does not hold, in file order: what the
  // import button hands to addFormulas.
  std::vector<std::string> onlyPanel;
  // The first ONLY_OURS_SHOWN of the list's entries the panel does not hold,
  // in list order, each marked when it is malformed (well_formed.h).
  struct Ours {
    std::string text;
    bool malformed = false;
  };
  std::vector<Ours> oursShown;
  // The import button's text, when there is something to import.
  std::string importLabel;
  // How the other is named: "только в панели" and "Только у нас (нет в
  // панели):" for a FLASH.cfg, "только в базе" and "Только у нас (нет в
  // базе):" for data.db.
  std::string onlyTheirsLabel;
  std::string oursHead;
};

// `compareCfg`: the file's formulas (parseCfgFormulas) against the
// list, as exact texts. A file that holds devices but no formula is no
// error: every entry of the list is then only ours. One that holds neither
// is refused.
CfgComparison compareCfg(const std::vector<std::string>& formulas, std::string_view bytes);

// The list against a control's formulas in data.db, as exact texts,
// counted as above; `theirs` may repeat a text, which counts once. Only
// the list's formulas that name the control's panels (db_panels.h, from
// the DeviceUC texts of its devices) are counted as only ours: another
// panel's belong to its own control. Never refused: an empty `theirs` makes
// every such entry only ours.
CfgComparison compareFormulas(const std::vector<std::string>& formulas, const std::vector<std::string>& theirs,
                              const std::vector<std::string>& deviceCodes = {});

}  // namespace vostrel
