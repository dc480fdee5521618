#include "core/state/site_record.h"

#include <nlohmann/json.hpp>

#include "core/state/json_text.h"
#include "core/state/site_revision.h"

namespace vostrel {

namespace {

using Json = nlohmann::ordered_json;

void member(std::string& out, std::string_view key, std::string_view value) {
  if (out.size() > 1) out += ',';
  appendJsonString(out, key);
  out += ':';
  appendJsonString(out, value);
}

std::vector<std::string> texts(const Json& v) {
  std::vector<std::string> out;
  if (!v.is_array()) return out;
  for (const Json& t : v)
    if (t.is_string()) out.push_back(t.get<std::string>());
  return out;
}

}  // namespace

std::string siteRecordText(const KeptSite& kept) {
  const SiteRecord& s = kept.site;
  std::string out = "{";
  member(out, "name", s.name);
  member(out, "savedName", s.savedName);
  member(out, "path", s.path);
  member(out, "fileName", s.fileName);
  member(out, "unknown", s.unknown);
  member(out, "dbFolder", s.dbFolder);
  member(out, "stamp", s.stamp);
  out += ",\"revision\":" + std::to_string(s.revision);
  member(out, "revised", s.revised);
  out += kept.clean ? ",\"clean\":true" : ",\"clean\":false";
  out += ",\"recent\":";
  appendJsonStrings(out, s.recent);
  return out + '}';
}

SiteRecordRead readSiteRecord(std::string_view text) {
  SiteRecordRead out;
  const Json v = Json::parse(text, nullptr, false);
  if (!v.is_object()) return out;
  SiteRecord& s = out.kept.site;
  for (auto [key, into] : {std::pair{"name", &s.name}, {"savedName", &s.savedName}, {"path", &s.path},
                           {"fileName", &s.fileName}, {"unknown", &s.unknown}, {"dbFolder", &s.dbFolder},
                           {"stamp", &s.stamp}, {"revised", &s.revised}}) {
    const auto it = v.find(key);
    if (it != v.end() && it->is_string()) *into = it->get<std::string>();
  }
  if (const auto revision = v.find("revision"); revision != v.end()) s.revision = revisionOf(revision->is_number_integer() ? revision->get<std::int64_t>() : 0);
  const auto clean = v.find("clean");
  out.kept.clean = clean != v.end() && clean->is_boolean() && clean->get<bool>();
  const auto recent = v.find("recent");
  if (recent != v.end() && recent->is_array()) {
    s.recent = texts(*recent);
    out.hasRecent = true;
  }
  return out;
}

std::vector<std::string> readOldRecent(const std::optional<std::string>& text) {
  if (!text) return {};
  return texts(Json::parse(*text, nullptr, false));
}

}  // namespace vostrel
