// The printed record of a site: every device of the library with its code,
// zone and type, and every formula of the list with its reading in words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

struct ReportDevice {
  std::string number;  // running, from 1
  std::string name;
  std::string code;  // devCode
  std::string zone;  // as stored
  std::string type;  // the type's label, or the stored type itself
};

struct ReportFormula {
  std::string text;
  std::string words;  // describeFormula
};

// Every text is plain text; the page escapes it. With an empty library
// `devices` is empty and the page draws no table; likewise the formulas.
struct ObjectReport {
  std::string title;
  std::string devicesHeading;
  std::vector<std::string> columns;
  std::vector<ReportDevice> devices;
  std::string formulasHeading;
  std::vector<ReportFormula> formulas;
};

ObjectReport objectReport(const std::vector<Device>& devices, const std::vector<std::string>& formulas);

// The line under the report's title: "Объект: {siteName} · напечатано
// {date}", with the site's name as shown and the day it is printed.
std::string reportSiteLine(std::string_view siteName, std::string_view date);

}  // namespace vostrel
