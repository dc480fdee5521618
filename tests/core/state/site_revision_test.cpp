#include "core/state/site_revision.h"

#include <gtest/gtest.h>

#include "core/state/site_file.h"
#include "core/state/working_state.h"

namespace vostrel {
namespace {

const LocalTime NOW{2027, 1, 4, 22, 50, 0, 180};
const LocalTime LATER{2027, 2, 9, 8, 5, 0, 180};
constexpr const char* FILE_PATH = "/объекты/Школа.vostrel";

std::string fileWithRevision(std::string_view members) {
  return R"({"format":"vostrel-site","version":1,"name":"Школа","devices":[],"formulas":[],)" +
         std::string(members) + "}";
}

TEST(SiteRevision, AFileReadsItsRevisionAndAnyOtherValueAsOne) {
  struct Case {
    const char* members;
    int revision;
    const char* revised;
  };
  const Case cases[] = {
      {R"("saved":"2026-12-14T10:40:00+03:00","revision":7,"revised":"2026-12-10T09:00:00+03:00")", 7,
       "2026-12-10T09:00:00+03:00"},
      // A file of the first version: revision 1, of the time it was saved.
      {R"("saved":"2026-12-14T10:40:00+03:00")", 1, "2026-12-14T10:40:00+03:00"},
      {R"("revision":1)", 1, ""},
      {R"("revision":0)", 1, ""},
      {R"("revision":-3)", 1, ""},
      {R"("revision":2.5)", 1, ""},
      {R"("revision":"4")", 1, ""},
      {R"("revision":1000000000)", 1000000000, ""},
      {R"("revision":1000000001)", 1, ""},
  };
  for (const Case& c : cases) {
    const SiteRead read = readSiteFile(fileWithRevision(c.members));
    ASSERT_TRUE(read.site) << c.members << ": " << read.refusal;
    EXPECT_EQ(read.site->revision, c.revision) << c.members;
    EXPECT_EQ(read.site->revised, c.revised) << c.members;
    EXPECT_EQ(read.site->unknown, "{}") << c.members;
  }
}

TEST(SiteRevision, TheLineNamesTheNumberAndTheDateOfTheRevision) {
  EXPECT_EQ(revisionLine({3, "2026-12-10T09:00:00+03:00"}, NOW), "Редакция 3 от 10.12.2026");
  // A revision whose time is unknown or unreadable is dated today.
  EXPECT_EQ(revisionLine({1, ""}, NOW), "Редакция 1 от 04.01.2027");
  EXPECT_EQ(revisionLine({2, "old"}, NOW), "Редакция 2 от 04.01.2027");
  EXPECT_EQ(revisionLine({2, "2026-13-10T09:00:00+03:00"}, NOW), "Редакция 2 от 04.01.2027");
}

// The revision a save writes, read back from the text the save wrote.
int savedRevision(WorkingState& state, const LocalTime& when, std::string* revised = nullptr) {
  const SiteFile file = state.fileToWrite(when);
  const SiteRead read = readSiteFile(writeSiteFile(file, isoLocalTime(when)));
  state.siteSaved(FILE_PATH, "Школа.vostrel", "stamp");
  if (revised) *revised = read.site->revised;
  return read.site->revision;
}

void addDevice(WorkingState& state) {
  Lists next = state.lists();
  next.devices.push_back(Device{{"name", "Дым"}, {"id", next.newId()}});
  state.apply({next});
}

TEST(SiteRevision, ASaveThatChangedSomethingRaisesItAndOneThatDidNotKeepsIt) {
  MemoryStore store;
  WorkingState state(store);
  // A site never in a file: its first save is revision 1.
  addDevice(state);
  EXPECT_EQ(state.revision(NOW).number, 1);
  EXPECT_EQ(savedRevision(state, NOW), 1);
  // Saved again with nothing changed: still 1, of the first save's time.
  std::string revised;
  EXPECT_EQ(savedRevision(state, LATER, &revised), 1);
  EXPECT_EQ(revised, isoLocalTime(NOW));
  EXPECT_EQ(revisionLine(state.revision(LATER), LATER), "Редакция 1 от 04.01.2027");
  // A change: the documents name the revision its save will write, dated today.
  addDevice(state);
  EXPECT_EQ(revisionLine(state.revision(LATER), LATER), "Редакция 2 от 09.02.2027");
  EXPECT_EQ(savedRevision(state, LATER), 2);
  // A rename alone is a change; renamed back before saving, it is not.
  state.renameSite("Склад");
  EXPECT_EQ(state.revision(LATER).number, 3);
  state.renameSite("");
  EXPECT_EQ(state.revision(LATER).number, 2);
  // A change undone before saving is no change.
  addDevice(state);
  state.undo();
  EXPECT_EQ(savedRevision(state, LATER), 2);
}

TEST(SiteRevision, AFileTextThatWasNotWrittenRaisesNothing) {
  MemoryStore store;
  WorkingState state(store);
  SiteRecord opened;
  opened.path = FILE_PATH;
  opened.fileName = "Школа.vostrel";
  opened.revision = 5;
  opened.revised = "2026-12-10T09:00:00+03:00";
  state.takeSite({}, {}, opened, FILE_PATH);
  addDevice(state);
  // The save was cancelled: the text was made, the file never written.
  EXPECT_EQ(state.fileToWrite(NOW).revision, 6);
  EXPECT_EQ(state.site().revision, 5);
  state.undo();
  EXPECT_EQ(state.revision(NOW), (SiteRevision{5, "2026-12-10T09:00:00+03:00"}));
}

TEST(SiteRevision, TheWorkingCopyKeepsTheRevision) {
  SiteRecord site;
  site.revision = 12;
  site.revised = "2026-12-10T09:00:00+03:00";
  EXPECT_EQ(readSiteRecord(siteRecordText({site, true})).kept.site, site);
  // A record written before revisions were kept: revision 1.
  EXPECT_EQ(readSiteRecord(R"({"name":"Школа"})").kept.site.revision, 1);
}

}  // namespace
}  // namespace vostrel
