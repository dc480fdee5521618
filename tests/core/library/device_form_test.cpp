#include "core/library/device_form.h"

#include <gtest/gtest.h>

#include "core/model/device_code.h"
#include "core/state/working_state.h"

namespace vostrel {
namespace {

// The fixed parts give the code 01 2 03 001 01: panel, loop, zone, address, type. Tests change
// single fields from there.
FormFields form(std::string name, std::string addr = "001", std::string type = "01") {
  FormFields f;
  f.name = std::move(name);
  f.ppkp = "01";
  f.shs = "2";
  f.zone = "03";
  f.addr = std::move(addr);
  f.type = std::move(type);
  return f;
}

TEST(DeviceForm, PreviewPadsWhateverIsTyped) {
  // The preview never refuses. Empty fields become zeros, " 7a " keeps its digit and becomes 007,
  // and the zone "123" keeps its last two digits, 23. The wildcard fills the three address places
  // with stars, whatever address is typed.
  struct Case {
    FormFields f;
    const char* code;
  } cases[] = {
      {form("x"), "0120300101"},
      {[] { auto f = form("x"); f.any = true; return f; }(), "01203***01"},
      {[] { auto f = form("x"); f.ppkp = ""; f.shs = ""; f.zone = ""; f.addr = ""; f.type = ""; return f; }(),
       "0000000000"},
      {[] { auto f = form("x", " 7a "); f.zone = "123"; return f; }(), "0122300701"},
      {form("x", "001", "08"), "0120300108"},
  };
  for (const Case& c : cases) EXPECT_EQ(codePreview(c.f), c.code) << c.code;
}

TEST(DeviceForm, ReadFormTrimsAndTakesTheWildcard) {
  FormFields f = form("  Датчик коридор 3эт \t", " 5 ");
  f.ppkp = " 1";
  // Reading only trims: "1" and "5" are not padded here, that happens on saving.
  EXPECT_EQ(readForm(f), (Device{{"name", "Датчик коридор 3эт"}, {"ppkp", "1"}, {"shs", "2"}, {"zone", "03"},
                                 {"addr", "5"}, {"type", "01"}}));
  // The wildcard wins over the typed 5.
  f.any = true;
  EXPECT_EQ(readForm(f).get("addr"), "*");
}

TEST(DeviceForm, AddingPadsAppendsAndStepsTheAddress) {
  Lists now;
  FormFields f = form("Датчик", "7");
  f.ppkp = "1";
  f.zone = "3";
  const DeviceSaved s = addOrUpdateDevice(now, f, std::nullopt);
  ASSERT_TRUE(s.edit.next);
  EXPECT_TRUE(s.saved);
  EXPECT_FALSE(s.endEdit);
  ASSERT_EQ(s.edit.next->devices.size(), 1u);
  EXPECT_EQ(s.edit.next->devices[0], (Device{{"name", "Датчик"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"},
                                             {"addr", "007"}, {"type", "01"}, {"id", "d1"}}));
  EXPECT_EQ(s.edit.next->seq, 2u);
  EXPECT_EQ(s.nextAddr, "008");
  EXPECT_EQ(s.edit.toast, "");

  EXPECT_EQ(addOrUpdateDevice(now, form("a", "999"), std::nullopt).nextAddr, "000");
  FormFields any = form("a", "5");
  any.any = true;
  const DeviceSaved w = addOrUpdateDevice(now, any, std::nullopt);
  EXPECT_FALSE(w.nextAddr) << "the address field stays as it was";
  EXPECT_EQ(w.edit.next->devices[0].get("addr"), "*");
  EXPECT_EQ(devCode(w.edit.next->devices[0]), "01203***01");
}

// A code the library has is told with the first device that has it, and
// the device is saved all the same; saving a device as it is tells nothing.
TEST(DeviceForm, ACodeTheLibraryHasIsToldAndTheDeviceStillAdded) {
  Lists now;
  now.devices = {Device{{"name", "Дым <1>"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"},
                        {"type", "01"}, {"id", "d1"}},
                 Device{{"name", "Дым 1б"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"},
                        {"type", "01"}, {"id", "d2"}}};
  now.seq = 3;
  FormFields f = form("Ещё один", "1");
  f.zone = "3";
  const DeviceSaved s = addOrUpdateDevice(now, f, std::nullopt);
  EXPECT_EQ(s.edit.toast, "Такой код уже есть: «Дым <1>»");
  ASSERT_TRUE(s.edit.next);
  EXPECT_EQ(s.edit.next->devices.size(), 3u);
  EXPECT_EQ(addOrUpdateDevice(now, form("Другой", "002"), std::nullopt).edit.toast, "");
  EXPECT_EQ(addOrUpdateDevice(now, form("Дым 1б", "001"), std::string("d2")).edit.toast, "Такой код уже есть: «Дым <1>»");
  now.devices.edit().pop_back();
  EXPECT_EQ(addOrUpdateDevice(now, form("Дым <1>", "001"), std::string("d1")).edit.toast, "") << "itself";
}

TEST(DeviceForm, RefusalsNameEveryProblemAndChangeNothing) {
  FormFields f;
  // An empty form fails each check at once, and the toast lists the problems in the order of the
  // fields.
  const DeviceSaved s = addOrUpdateDevice(Lists{}, f, std::string("d1"));
  EXPECT_FALSE(s.edit.next);
  EXPECT_FALSE(s.saved);
  EXPECT_FALSE(s.endEdit) << "edit mode stays";
  EXPECT_EQ(s.edit.toast, "Проверьте: имя, ППКП 1–2 цифры, ШС 1 цифра, зона 1–2 цифры, адрес 1–3 цифры или *, тип");
  EXPECT_EQ(addOrUpdateDevice(Lists{}, form("a", "1000"), std::nullopt).edit.toast, "Проверьте: адрес 1–3 цифры или *");
}

TEST(DeviceForm, SavingReplacesInPlaceOrStoresNothingWhenTheRecordIsGone) {
  Lists now;
  now.devices = {Device{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"}, {"type", "08"}, {"name", "a"},
                        {"id", "d1"}},
                 Device{{"id", "d2"}, {"name", "b"}}};
  now.seq = 3;
  // The record keeps its place and its identifier d1 while its other fields come from the form,
  // padded as on adding.
  const DeviceSaved s = addOrUpdateDevice(now, form("новое", "9", "05"), std::string("d1"));
  ASSERT_TRUE(s.edit.next);
  EXPECT_TRUE(s.endEdit);
  EXPECT_EQ(s.edit.next->devices[0], (Device{{"name", "новое"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"},
                                             {"addr", "009"}, {"type", "05"}, {"id", "d1"}}));
  EXPECT_EQ(s.edit.next->devices[1], now.devices[1]);
  EXPECT_EQ(s.edit.next->seq, 3u) << "no new identifier";

  // No record has d9, as when it was deleted during editing. The lists come back equal, but edit
  // mode ends and the next address is still offered, 002 after 001.
  const DeviceSaved gone = addOrUpdateDevice(now, form("x"), std::string("d9"));
  ASSERT_TRUE(gone.edit.next) << "one undo step all the same";
  EXPECT_EQ(*gone.edit.next, now);
  EXPECT_TRUE(gone.endEdit);
  EXPECT_EQ(gone.nextAddr, "002");
}

TEST(DeviceForm, Ranges) {
  Lists now;
  now.seq = 5;
  const Edit e = makeRange(now, form("ignored", "ignored"), "", "20", "1");
  ASSERT_TRUE(e.next);
  ASSERT_EQ(e.next->devices.size(), 20u);
  EXPECT_EQ(e.next->devices[0], (Device{{"id", "d5"}, {"name", "Устр. 001"}, {"ppkp", "01"}, {"shs", "2"},
                                        {"zone", "03"}, {"addr", "001"}, {"type", "01"}}));
  EXPECT_EQ(e.next->devices[19].get("name"), "Устр. 020");
  EXPECT_EQ(e.toast, "Добавлено устройств: 20");

  EXPECT_EQ(makeRange(now, form("x"), " Датчик ", "1", "254").next->devices.back().get("name"), "Датчик 254");
  struct Refused {
    const char* from;
    const char* to;
    const char* toast;
  } refused[] = {
      {"1", "255", "Слишком большой диапазон (макс 254)"},
      {"0", "254", "Слишком большой диапазон (макс 254)"},
      {"", "20", "Укажите диапазон адресов"},
      {"5", "abc", "Укажите диапазон адресов"},
  };
  for (const Refused& r : refused) {
    const Edit x = makeRange(now, form("x"), "p", r.from, r.to);
    EXPECT_FALSE(x.next) << r.from << ".." << r.to;
    EXPECT_EQ(x.toast, r.toast);
  }
  FormFields bad = form("", "", "");
  bad.shs = "22";
  EXPECT_EQ(makeRange(now, bad, "p", "1", "2").toast, "Проверьте ППКП/ШС/зону/тип: ШС 1 цифра, тип")
      << "name and address are not the range's to check";
}

TEST(DeviceForm, DeleteAndClear) {
  Lists now;
  now.devices = {Device{{"id", "d1"}}, Device{{"id", "d2"}}};
  const Edit del = delDevice(now, "d1");
  ASSERT_TRUE(del.next);
  EXPECT_EQ(del.next->devices, (std::vector<Device>{Device{{"id", "d2"}}}));
  EXPECT_TRUE(delDevice(now, "d7").next) << "a snapshot is always taken";
  const Edit clear = clearDevices(Lists{});
  EXPECT_TRUE(clear.next) << "clearing an empty library is still one undo step";
}

TEST(DeviceForm, UndoOfAnAddGivesTheSameIdentifierAgain) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  // The same form is added five times, so a code already in the library does not stop a new
  // record.
  for (int i = 0; i < 5; ++i) state.apply(addOrUpdateDevice(state.lists(), form("d"), std::nullopt).edit);
  EXPECT_EQ(state.devices().back().get("id"), "d5");
  state.undo();
  // The counter for identifiers is part of the lists, so undo takes it back from 6 to 5 and d5 is
  // given out again, with no clash as its first holder is gone.
  state.apply(addOrUpdateDevice(state.lists(), form("again"), std::nullopt).edit);
  EXPECT_EQ(state.devices().back().get("id"), "d5");
}

}  // namespace
}  // namespace vostrel
