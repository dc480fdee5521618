#include <gtest/gtest.h>

#include "core/exchange/db_read.h"
#include "core/model/device_code.h"
#include "core/model/uc_to_device.h"

namespace vostrel {
namespace {

using Strings = std::vector<std::string>;

// The one device takes the identifier d1, so the first device merged in gets d2.
Lists siteWith(Strings formulas) {
  Lists l;
  Device d = ucToDevice("0120300101", "Датчик");
  d.set("id", l.newId());
  l.devices.push_back(d);
  l.formulas = std::move(formulas);
  return l;
}

TEST(MergeDbRead, AddsWhatIsNewByCodeAndByExactText) {
  const Lists now = siteWith({"A=B", "C=D"});
  // The library's device again under another name, a new one twice, one
  // with no name, one unpaired at the end.
  const Strings devices = {"0120300101", "другое имя", "0120300205", "Новый", "0120300205", "Снова",
                           "0120300305", "", "0120300405"};
  const Strings formulas = {"C=D", "A=b", "E=F", "E=F"};
  const DbMerge m = mergeDbRead(now, "ППК <1> & Co", formulas, devices);
  ASSERT_TRUE(m.edit.next);
  const Lists& next = *m.edit.next;
  ASSERT_EQ(next.devices.size(), 4u);
  EXPECT_EQ(next.devices[1].get("name"), "Новый");
  EXPECT_EQ(next.devices[1].get("id"), "d2");
  EXPECT_EQ(devCode(next.devices[2]), "0120300305");
  EXPECT_EQ(next.devices[2].get("name"), "оповещатель 003") << "an empty name takes the type's label";
  EXPECT_EQ(next.devices[3].get("id"), "d4");
  EXPECT_EQ(next.seq, 5u);
  EXPECT_EQ(next.formulas, (Strings{"A=B", "C=D", "A=b", "E=F"}));
  EXPECT_EQ(m.resultLine, "✔ Из прибора «ППК <1> & Co»: устройств +3, формул +2");
  EXPECT_EQ(m.edit.toast, "Из базы: устройств +3, формул +2");
}

TEST(MergeDbRead, NothingNewIsStillOneStep) {
  const Lists now = siteWith({"A=B"});
  const DbMerge m = mergeDbRead(now, "П", {"A=B"}, {"0120300101", "x"});
  ASSERT_TRUE(m.edit.next);
  EXPECT_EQ(*m.edit.next, now);
  EXPECT_FALSE(m.edit.sameStep);
  EXPECT_EQ(m.resultLine, "✔ Из прибора «П»: устройств +0, формул +0");
}

}  // namespace
}  // namespace vostrel
