// The local time as the page reads it from the system's clock, and every
// form the program writes it in: the site file's stamp, the documents' date,
// the notices' time of day and the stamp in a backup file's name.
#pragma once

#include <string>

namespace vostrel {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int offsetMinutes = 0;  // east of UTC
};

// ISO 8601 with the offset: "2026-12-14T10:40:00+03:00".
std::string isoLocalTime(const LocalTime& t);
// "14.12.2026".
std::string documentDate(const LocalTime& t);
// "20261214_104000".
std::string fileStamp(const LocalTime& t);
// "10:40:00".
std::string clockTime(const LocalTime& t);

}  // namespace vostrel
