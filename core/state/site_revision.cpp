#include "core/state/site_revision.h"

namespace vostrel {

namespace {

bool digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// "14.12.2026" of "2026-12-14T10:40:00+03:00"; empty when it is no such time.
std::string dateOf(std::string_view iso) {
  if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return {};
  const std::string_view y = iso.substr(0, 4), m = iso.substr(5, 2), d = iso.substr(8, 2);
  if (!digits(y) || !digits(m) || !digits(d)) return {};
  LocalTime t;
  t.year = number(y);
  t.month = number(m);
  t.day = number(d);
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return {};
  return documentDate(t);
}

}  // namespace

int revisionOf(std::int64_t n) { return n >= 1 && n <= REVISION_LIMIT ? static_cast<int>(n) : 1; }

SiteRevision siteRevision(const SiteRecord& site, bool unsaved, const LocalTime& now) {
  const bool hasFile = !site.path.empty() || !site.fileName.empty();
  if (!hasFile) return {1, isoLocalTime(now)};
  if (unsaved) return {site.revision + 1, isoLocalTime(now)};
  return {site.revision, site.revised};
}

std::string revisionLine(const SiteRevision& revision, const LocalTime& now) {
  std::string date = dateOf(revision.written);
  if (date.empty()) date = documentDate(now);
  return "Редакция " + std::to_string(revision.number) + " от " + date;
}

}  // namespace vostrel
