// The summary the report's PDF opens with: how many devices each panel's
// loops hold, how many formulas name each panel's devices, how many
// formulas are malformed, and what the design checks found. Reads the list
// and the library, changes nothing; every text is plain text.
#pragma once

#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// Tables as a heading, its columns and its rows of texts.
struct SummaryTable {
  std::string heading;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// `devices`: one row per panel and loop of the library ("Панель", "Шлейф",
// "Устройств"), sorted by panel, then loop, as the codes sort.
// `formulas`: one row per panel ("Панель", "Формул"): a well-formed formula
// counts once for each panel its terms name, so one linking two panels
// counts for both. `malformed`: "Неверных формул: {n}". `design`: the design
// checks' heading ("Проверка проекта: Замечаний: {n}" or "Проверка
// проекта: ✔ Замечаний нет") and their findings' texts, in their order.
struct ReportSummary {
  std::string heading;  // "Сводка"
  SummaryTable devices;
  SummaryTable formulas;
  std::string malformed;
  std::string design;
  std::vector<std::string> findings;
};

ReportSummary reportSummary(const std::vector<Device>& devices, const std::vector<std::string>& formulas);

}  // namespace vostrel
