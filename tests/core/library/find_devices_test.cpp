#include "core/library/find_devices.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

Device dev(std::string id, std::string name, std::string zone, std::string addr, std::string type) {
  return Device{{"name", std::move(name)}, {"ppkp", "01"},          {"shs", "2"},        {"zone", std::move(zone)},
                {"addr", std::move(addr)}, {"type", std::move(type)}, {"id", std::move(id)}};
}

const std::vector<Device> LIBRARY = {
    dev("d1", "Дымовой коридор", "03", "001", "01"), dev("d2", "Кнопка выход", "03", "002", "03"),
    dev("d3", "Сирена холл", "10", "005", "05"),     dev("d4", "Лестница", "01", "030", "03"),
    dev("d5", "Тепловой склад ЁЖ", "12", "004", "02"), dev("d6", "Модуль", "05", "006", "08"),
    dev("d7", "Сирены зоны", "07", "*", "05"),
};

std::vector<std::string> idsOf(DeviceSearch& search, std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i : findDevices(search, text)) out.push_back(search.ids[i]);
  return out;
}

using Ids = std::vector<std::string>;

TEST(FindDevices, NameCodeZoneAndTypeLabelInAnyCase) {
  DeviceSearch search = deviceSearch(LIBRARY);
  const std::vector<std::pair<std::string, Ids>> cases = {
      {"", {"d1", "d2", "d3", "d4", "d5", "d6", "d7"}},
      {"ипр", {"d2", "d4"}},  // the manual call point's label
      {"ИПР", {"d2", "d4"}},
      {"зона 03", {"d1", "d2"}},
      {"ЗОНА 03", {"d1", "d2"}},
      {"03", {"d1", "d2", "d4"}},  // zone 03, and a code with 03 in it
      {"0121000505", {"d3"}},
      {"ЛЕСТН", {"d4"}},
      {"ёж", {"d5"}},
      {"***", {"d7"}},
      // The words shown for a type without a label, and for a whole zone,
      // are not searched; nor does a text match across two of the texts.
      {"тип", {}},
      {"вся зона", {}},
      {"коридор 0120", {}},
      {"zzz", {}},
  };
  for (const auto& [text, ids] : cases) EXPECT_EQ(idsOf(search, text), ids) << text;
}

// Typed key by key and taken back, each text finds what a search of its own
// over the whole library finds, whatever was searched before it.
TEST(FindDevices, ANarrowedSearchFindsWhatASearchOfItsOwnFinds) {
  DeviceSearch typed = deviceSearch(LIBRARY);
  for (const std::string word : {"сирена холл", "зона 0", "0120"}) {
    std::vector<std::string> keys;
    for (std::size_t n = 1; n <= word.size(); ++n)
      if (n == word.size() || (static_cast<unsigned char>(word[n]) & 0xC0) != 0x80) keys.push_back(word.substr(0, n));
    std::vector<std::string> order = keys;
    order.insert(order.end(), keys.rbegin() + 1, keys.rend());
    order.insert(order.end(), {"с", "си"});
    for (const std::string& q : order) {
      DeviceSearch alone = deviceSearch(LIBRARY);
      EXPECT_EQ(idsOf(typed, q), idsOf(alone, q)) << q << " after " << word;
    }
  }
  // More texts than are remembered: the search still answers.
  for (int i = 0; i < 70; ++i) idsOf(typed, "x" + std::to_string(i));
  EXPECT_LE(typed.found.size(), SEARCHES_REMEMBERED);
  EXPECT_EQ(idsOf(typed, "сирен"), (Ids{"d3", "d7"}));
}

TEST(FindDevices, LowerCaseAsTheBrowserFoldsTheLettersOfASite) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ABCXYZ abc [@`{", "abcxyz abc [@`{"},
      {"ЁЖИКЪЯ АБВ", "ёжикъя абв"},
      {"ЀЅІЇЏ ҐЄ Ѣ Ӂ Ӏ Ԯ", "ѐѕіїџ ґє ѣ ӂ ӏ ԯ"},
      {"ÀÉÖ×ØÞß", "àéö×øþß"},
      {"ĀĞŁŃŒŠŸŽ ı ſ", "āğłńœšÿž ı ſ"},
      {"İ", "i\xCC\x87"},
      {"ΑΒΓΩΆΈΊΌΎΏΪ", "αβγωάέίόύώϊ"},
      {"ＡＺ", "ａｚ"},
      {"Ⅻ ❶ 中", "Ⅻ ❶ 中"},
      {"A\xFF\xE2\x80Я", "a\xFF\xE2\x80я"},  // bytes that are no UTF-8 stay as they are
  };
  for (const auto& [text, lower] : cases) EXPECT_EQ(lowerCase(text), lower) << text;
}

}  // namespace
}  // namespace vostrel
