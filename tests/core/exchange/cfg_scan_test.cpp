#include "core/exchange/cfg_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include "core/exchange/windows_1251.h"
#include "core/model/formula_pattern.h"
#include "core/model/term_chars.h"
#include "core/model/trim.h"
#include "tests/core/exchange/panel_file.h"

namespace vostrel {
namespace {

using test::PanelFile;
using test::smallPanel;
using Records = std::vector<CfgRecord>;
using Strings = std::vector<std::string>;

constexpr const char* F = test::SMALL_PANEL_FORMULA;

TEST(CfgDevices, SmallPanelAndItsVariants) {
  ASSERT_EQ(smallPanel().size(), 88u);
  struct Case {
    const char* what;
    std::string bytes;
    Records want;
  } cases[] = {
      {"as the panel wrote it", smallPanel(), {{"0120300101", "Датчик"}, {"0120300205", ""}}},
      {"first name length 0", smallPanel(0x05, 0x00), {{"0120300101", ""}, {"0120300205", ""}}},
      {"first name length 41", smallPanel(0x05, 0x29), {{"0120300101", ""}, {"0120300205", ""}}},
      // With no first entry, the detector's later entry is the first, name and all.
      {"first number 0", smallPanel(0x00), {{"0120300205", ""}, {"0120300101", "ABC"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCfgDevices(c.bytes), c.want) << c.what;
}

TEST(CfgDevices, WhereAnEntryCanStand) {
  const std::string code = "0120300101";
  struct Case {
    const char* what;
    std::string bytes;
    Records want;
  } cases[] = {
      {"empty", "", {}},
      {"14 bytes: one digit short", PanelFile().entry(1, "012030010").str(), {}},
      {"15 bytes: the smallest entry", PanelFile().entry(1, code).str(), {{code, ""}}},
      {"a marker in the first four bytes is never taken",
       PanelFile().bytes({0x01, 0x00, 0x00, 0x0A}).text(code).text("0").str(), {}},
      {"nor at offset 0", PanelFile().bytes({0x0A}).text(code).repeat(0, 8).str(), {}},
      {"number 0", PanelFile().entry(0, code).str(), {}},
      {"number 1000", PanelFile().entry(1000, code).str(), {{code, ""}}},
      {"number 1001", PanelFile().entry(1001, code).str(), {}},
      {"the number's upper bytes count", PanelFile().entry(0x00010005, code).str(), {}},
      {"the number's top byte counts", PanelFile().entry(0x01000005, code).str(), {}},
      {"a colon among the digits", PanelFile().entry(5, "01203:0101").str(), {}},
      {"a slash among the digits", PanelFile().entry(5, "/120300101").str(), {}},
      {"a digit with its high bit set", PanelFile().entry(5, "012030010\xB1").str(), {}},
      {"nine digits then the end", PanelFile().repeat(0, 9).entry(5, "012030010").str(), {}},
      // The bytes of an entry are not skipped: the length byte of one entry
      // whose name fails begins the number of the next, inside that name.
      {"an entry inside a failed name",
       PanelFile().entry(5, code).bytes({0x05, 0x00, 0x00, 0x00}).bytes({0x0A}).text("0120300205").str(),
       {{code, ""}, {"0120300205", ""}}},
      {"the first occurrence wins, even without a name",
       PanelFile().entry(5, code).bytes({0x00}).entry(6, code).name("B").entry(7, "0120300205").name("C").str(),
       {{code, ""}, {"0120300205", "C"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseCfgDevices(c.bytes), c.want) << c.what;
}

TEST(CfgDevices, Names) {
  const std::string name40(40, 'N');
  struct Case {
    const char* what;
    std::string tail;  // the bytes after the ten digits
    std::string want;
  } cases[] = {
      {"40 bytes", PanelFile().name(name40).str(), name40},
      {"41 bytes", PanelFile().name(name40 + "N").str(), ""},
      {"just fits the file", PanelFile().bytes({4}).text("Ab c").str(), "Ab c"},
      {"runs one byte past the end", PanelFile().bytes({5}).text("Ab c").str(), ""},
      {"a length byte as the last byte", PanelFile().bytes({1}).str(), ""},
      {"a byte below 0x20", PanelFile().name("A\x1F" "B").str(), ""},
      {"a tab", PanelFile().name("A\tB").str(), ""},
      {"0x20 and 0x7F are allowed", PanelFile().name(" A\x7F ").str(), "A\x7F"},
      {"Ёё and №", PanelFile().name("\xA8\xB8 \xB9").str(), "Ёё №"},
      {"the letter-less 0x98", PanelFile().name("\x98").str(), "\xC2\x98"},
      {"only spaces", PanelFile().name("    ").str(), ""},
      {"only no-break spaces", PanelFile().name("\xA0\xA0").str(), ""},
      {"no-break spaces around", PanelFile().name("\xA0\xC4\xE0\xA0").str(), "Да"},
      {"markup", PanelFile().name("<b>\xC6</b>&amp;").str(), "<b>Ж</b>&amp;"},
  };
  for (const Case& c : cases) {
    const std::string file = PanelFile().entry(5, "0120300101").text(c.tail).str();
    const Records got = parseCfgDevices(file);
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0].name, c.want) << c.what;
  }
}

TEST(Windows1251, EveryByte) {
  // Spot checks across the table; the page test compares all of it with the
  // web view's own decoder.
  EXPECT_EQ(decodeWindows1251("Az09 ~"), "Az09 ~");
  EXPECT_EQ(decodeWindows1251("\xC0\xDF\xE0\xFF"), "АЯая");
  EXPECT_EQ(decodeWindows1251("\xA8\xB8\x80\x90\x88\x96\x97\xB9\xA5\xB4\xAA\xBA\xAF\xBF\xB2\xB3"),
            "ЁёЂђ€–—№ҐґЄєЇїІі");
  EXPECT_EQ(decodeWindows1251("\x98\xA0\xAD\x7F"), "\xC2\x98\xC2\xA0\xC2\xAD\x7F");
  EXPECT_EQ(decodeWindows1251(std::string("\0\x0A", 2)), std::string("\0\x0A", 2));
  // Names are trimmed by their bytes: of those a name may hold, only the
  // space and the no-break space decode to white space.
  for (int b = 0x20; b <= 0xFF; ++b)
    EXPECT_EQ(trim(decodeWindows1251(std::string(1, static_cast<char>(b)))).empty(), b == 0x20 || b == 0xA0) << b;
}

// The formulas of `file` as texts, each checked to be a view into the file.
Strings formulasOf(std::string_view file) {
  Strings texts;
  for (const std::string_view f : parseCfgFormulas(file)) {
    EXPECT_TRUE(f.data() >= file.data() && f.data() + f.size() <= file.data() + file.size()) << f;
    texts.emplace_back(f);
  }
  return texts;
}

TEST(CfgFormulas, FoundWholeDistinctAndInOrder) {
  const std::string G = "01203001010100X01203002020100=0120300305011E";
  const std::string g = "01203001010100x01203002020100=0120300305011E";
  struct Case {
    const char* what;
    std::string bytes;
    Strings want;
  } cases[] = {
      {"the small panel", smallPanel(), {F}},
      {"empty", "", {}},
      {"x and X differ; a repeat is kept once", G + '\0' + g + '\xFF' + G + " " + g, {G, g}},
      {"split by a NUL", "01203001010100=0120300205" + std::string(1, '\0') + "0100", {}},
      {"split by a byte above 0x7E", "01203001010100=012030020501\x80" "00", {}},
      {"split by a digit with its high bit set", "01203001010100=0120300205010\xB0", {}},
      {"a delay byte in lower case", "01203001010100=012030020501" "1e", {}},
      // A formula holds one "=": a second one ends it, and what follows it
      // begins no formula of its own.
      {"a second = after one action", std::string(F) + "=01203001010100", {F}},
      {"a second = after two actions", std::string(F) + "+01203001010100=01203001010100",
       {std::string(F) + "+01203001010100"}},
      {"inside a run of digits", "0000" + std::string(F) + "0", {F}},
      {"between device entries",
       PanelFile().entry(5, "0120300101").text(F).entry(6, "0120300205").str(), {F}},
      {"the whole file", F, {F}},
  };
  for (const Case& c : cases) EXPECT_EQ(formulasOf(c.bytes), c.want) << c.what;

  // At every offset, among binary bytes on both sides.
  for (std::size_t at = 0; at < 70; ++at) {
    const std::string file = std::string(at, '\x01') + F + std::string(70 - at, '\xFE');
    EXPECT_EQ(formulasOf(file), Strings{F}) << at;
  }
}

// What the formula pattern finds in the printable text of a file, each text
// once, in the order of first occurrence: what the file's scan must find.
Strings whatThePatternFinds(std::string_view file) {
  std::string text(file);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '\n';
  Strings want;
  std::unordered_set<std::string> seen;
  for (std::string& f : findFormulas(text))
    if (seen.insert(f).second) want.push_back(std::move(f));
  return want;
}

// The file's scan of `file` held in a buffer of exactly its size, so that a
// read past its end is one that a memory checker sees.
Strings formulasOfExactBuffer(std::string_view file) {
  const std::unique_ptr<char[]> exact(new char[file.size()]);
  std::copy(file.begin(), file.end(), exact.get());
  return formulasOf({exact.get(), file.size()});
}

struct Xorshift {
  std::uint32_t x;
  std::uint32_t operator()() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

// Files full of near-formulas: whole terms, broken terms, operators, "=",
// printable and binary breaks. The file's scan finds exactly what the
// formula pattern finds in the printable text of the file, each text once.
TEST(CfgFormulas, AgreeWithThePatternOnThePrintableText) {
  Xorshift next{12345};
  const std::string code = "0123456789*#";
  const std::string pieces[] = {"+", "x", "X", "=", std::string(1, '\0'), "\x7F", "\xB1", " ", "\n", "AF"};
  std::size_t found = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string file;
    const std::size_t n = next() % 40;
    for (std::size_t i = 0; i < n; ++i) {
      if (next() % 3) {  // a term, sometimes a character short
        const std::size_t len = next() % 5 ? 14 : 13;
        for (std::size_t k = 0; k < len; ++k) file += code[next() % (k < 12 ? 2 : code.size())];
      } else {
        file += pieces[next() % std::size(pieces)];
      }
    }
    const Strings want = whatThePatternFinds(file);
    found += want.size();
    ASSERT_EQ(formulasOfExactBuffer(file), want) << round;
  }
  EXPECT_GT(found, 500u) << "the files hold formulas to find";
}

// The scan reads a term's code eight digits at a time and falls back to a
// byte at a time when that fails: a "*" or "#" anywhere in a code keeps it
// a term, any other character (even a delay's A-F) breaks it, and "*", "#"
// and A-F all stand in a delay.
TEST(CfgFormulas, EveryCharacterOfEveryTerm) {
  const std::string term = "01203001010100";
  std::size_t found = 0;
  for (std::size_t t = 0; t < 3; ++t) {
    for (std::size_t at = 0; at < TERM_LENGTH; ++at) {
      for (const char c : std::string("*#AF/:9x=\xB0")) {
        std::string terms[3] = {term, term, term};
        terms[t][at] = c;
        const std::string formula = terms[0] + "+" + terms[1] + "=" + terms[2];
        const std::string file = "\x01" + formula + "\xFE";
        const Strings want = whatThePatternFinds(file);
        found += want.size();
        EXPECT_EQ(formulasOfExactBuffer(file), want) << formula;
        const bool whole = c == '*' || c == '#' || (at >= 12 && ((c >= 'A' && c <= 'F') || c == '9'));
        if (whole || c == '9') EXPECT_EQ(want, Strings{formula}) << formula;
      }
    }
  }
  EXPECT_GT(found, 100u);
}

// Where the scan stops and goes on: after a formula, whatever follows and
// however far the next one begins, so that it lies anywhere against the
// places where the scan looks again; and formula characters on either side
// that join the two runs.
TEST(CfgFormulas, OneFormulaAfterAnother) {
  const std::string second = "01203002020100x01203002030100=0120300305011E";
  for (const char filler : {'\xFE', '\0', '0', '+', 'A', ' '}) {
    for (std::size_t gap = 0; gap < 90; ++gap) {
      const std::string file = std::string(3, filler) + F + std::string(gap, filler) + second + std::string(3, filler);
      const Strings want = whatThePatternFinds(file);
      EXPECT_EQ(formulasOfExactBuffer(file), want) << int(filler) << " " << gap;
      if (filler == '\xFE' || filler == '\0') EXPECT_EQ(want, (Strings{F, second})) << gap;
    }
  }
}

// Printable bytes right before a formula, after binary: the scan may begin
// a little before the formula's run and pass over such bytes, wherever the
// formula lies against the probes. Before it: bytes among the formula
// characters' own ("$" to "@" and "<"), others, and formula characters;
// in it: every kind of formula character.
TEST(CfgFormulas, PrintableBytesBeforeAFormula) {
  const std::string every = "*#2030010101AFx012030020201EB=0120300305011EX0120300306#*0C+0120300307011E";
  const std::string befores[] = {"$%&'(),-./:;<>?@$%&'(),-./:;<>?@", "Zone 5:$@<G x0123+=AF*# ~ 012030010101009"};
  for (const std::string& formula : {std::string(F), every}) {
    for (const std::string& before : befores) {
      for (std::size_t len = 0; len <= before.size(); ++len) {
        for (std::size_t lead = 0; lead < 60; ++lead) {
          const std::string file = std::string(lead, '\xFE') + before.substr(before.size() - len) + formula + '\x01';
          const Strings want = whatThePatternFinds(file);
          ASSERT_EQ(formulasOfExactBuffer(file), want) << formula << " " << len << " " << lead;
          if (before == befores[0]) ASSERT_EQ(want, Strings{formula});
        }
      }
    }
  }
}

// A formula at the very end of the file, and one whose last term the end
// cuts short: the scan reads no byte past the end, and takes the formula up
// to its last whole term.
TEST(CfgFormulas, TermsCutByTheEndOfTheFile) {
  const std::string action = "0120300305011E";
  for (std::size_t cut = 0; cut <= TERM_LENGTH; ++cut) {
    const std::string tail = "+" + action.substr(0, cut);
    const std::string file = "\xFE" + std::string(F) + tail;
    const std::string want = cut == TERM_LENGTH ? F + tail : F;
    EXPECT_EQ(formulasOfExactBuffer(file), Strings{want}) << cut;
    EXPECT_EQ(formulasOfExactBuffer(std::string(F).substr(0, 15 + cut)), cut == TERM_LENGTH ? Strings{F} : Strings{})
        << cut;
  }
}

// Thousands of formulas, among them some that differ only in their last
// byte or in a term in their middle, and each repeated far away and near:
// each is kept once, where it first stands.
TEST(CfgFormulas, RepeatsNearAndFar) {
  Strings distinct;
  for (int i = 0; i < 1000; ++i) {
    char middle[15];
    std::snprintf(middle, sizeof middle, "012%02d%03d010100", i % 97, i % 250);
    for (const char* delay : {"0100", "0101", "011E"})
      distinct.push_back("01203001010100+" + std::string(middle) + "=01203003" + std::to_string(10 + i / 100) + delay);
  }
  std::string file;
  for (const std::string& f : distinct) file += f + '\0' + f + '\xFF';
  for (auto f = distinct.rbegin(); f != distinct.rend(); ++f) file += "\x01" + *f;
  EXPECT_EQ(formulasOf(file), distinct);
  EXPECT_EQ(whatThePatternFinds(file), distinct);
}

// Binary of every byte value, as most of a panel's file is, with formulas,
// near-formulas and runs of formula characters dropped into it.
TEST(CfgFormulas, AgreeWithThePatternInBinary) {
  Xorshift next{777};
  const std::string pieces[] = {F, "01203001010100", "0120300101010", "+", "=", "x", "0000000000000000000000000000",
                                "01203001010100=012030010101", "01203001010100+01203001010100+"};
  std::size_t found = 0;
  for (int round = 0; round < 40; ++round) {
    std::string file;
    while (file.size() < 20000) {
      for (std::size_t n = next() % 60; n > 0; --n) file += static_cast<char>(next());
      file += pieces[next() % std::size(pieces)];
    }
    const Strings want = whatThePatternFinds(file);
    found += want.size();
    ASSERT_EQ(formulasOfExactBuffer(file), want) << round;
  }
  EXPECT_GT(found, 40u);
}

}  // namespace
}  // namespace vostrel
