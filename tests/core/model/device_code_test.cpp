#include "core/model/device_code.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

struct CodeCase {
  Device d;
  const char* want;
};

TEST(DevCode, Cases) {
  const CodeCase cases[] = {
      // A smoke detector at address 1 of zone 3 on loop 2, and a sounder group
      // for the whole zone.
      {{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"}, {"type", "01"}},
       "0120300101"},
      {{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "*"}, {"type", "05"}},
       "01203***05"},
      // Edge cases: a short address is padded; only exactly "*" is the wildcard.
      {{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "5"}, {"type", "01"}},
       "0120300501"},
      {{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "**"}, {"type", "05"}},
       "012030**05"},
      {{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", " *"}, {"type", "05"}},
       "0120300*05"},
      {{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "***"}, {"type", "05"}},
       "01203***05"},
      // Every member goes through pad: short, long, foreign characters.
      {{{"ppkp", "1"}, {"shs", "12"}, {"zone", "3"}, {"addr", "1000"}, {"type", "8"}},
       "0120300008"},
      {{{"ppkp", "1a"}, {"shs", "x"}, {"zone", "-4"}, {"addr", "12b"}, {"type", "тип"}},
       "0100401200"},
      // A record made from a formula term keeps "*", "#" and "**".
      {{{"ppkp", "##"}, {"shs", "#"}, {"zone", "**"}, {"addr", "*"}, {"type", "**"}},
       "###*******"},
      // Member order does not matter; missing members give zeros.
      {{{"type", "05"}, {"addr", "7"}, {"zone", "1"}, {"shs", "3"}, {"ppkp", "2"}},
       "0230100705"},
      {Device{}, "0000000000"},
      {{{"id", "d1"}, {"name", "Датчик 12"}}, "0000000000"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(devCode(c.d), c.want);
  }
}

}  // namespace
}  // namespace vostrel
