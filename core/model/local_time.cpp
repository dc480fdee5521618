#include "core/model/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace vostrel {

namespace {

std::string two(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string year(int y) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", y);
  return buf;
}

}  // namespace

std::string isoLocalTime(const LocalTime& t) {
  const int offset = std::abs(t.offsetMinutes);
  return year(t.year) + '-' + two(t.month) + '-' + two(t.day) + 'T' + clockTime(t) +
         (t.offsetMinutes >= 0 ? '+' : '-') + two(offset / 60) + ':' + two(offset % 60);
}

std::string documentDate(const LocalTime& t) { return two(t.day) + '.' + two(t.month) + '.' + year(t.year); }

std::string fileStamp(const LocalTime& t) {
  return year(t.year) + two(t.month) + two(t.day) + '_' + two(t.hour) + two(t.minute) + two(t.second);
}

std::string clockTime(const LocalTime& t) { return two(t.hour) + ':' + two(t.minute) + ':' + two(t.second); }

}  // namespace vostrel
