#include "core/exchange/cfg_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "core/exchange/windows_1251.h"
#include "core/model/formula_pattern.h"
#include "core/model/term_chars.h"

namespace vostrel {
namespace {

constexpr unsigned char MARKER = 0x0A;
constexpr std::size_t CODE_DIGITS = 10;
// The little-endian 32-bit number that stands right before the marker: an
// entry's test, never kept.
constexpr std::size_t LEAD_NUMBER_BYTES = 4;
constexpr std::uint32_t LEAD_NUMBER_MAX = 1000;
constexpr std::size_t LONGEST_NAME = 40;

bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// The ten digits at `at` as a number: the key by which a code counts as seen.
std::uint64_t codeNumber(const unsigned char* at) {
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < CODE_DIGITS; ++i) n = n * 10 + (at[i] - '0');
  return n;
}

std::uint32_t littleEndian32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

constexpr std::size_t NO_ENTRY = static_cast<std::size_t>(-1);

// The marker of the first device entry at `from` or after it, or NO_ENTRY:
// the marker at p >= 4 with its ten digits inside the file, and the number in
// the four bytes before it within range.
std::size_t nextEntry(const unsigned char* b, std::size_t n, std::size_t from) {
  if (n < LEAD_NUMBER_BYTES + 1 + CODE_DIGITS) return NO_ENTRY;
  const std::size_t lastMarker = n - 1 - CODE_DIGITS;
  for (std::size_t p = from; p <= lastMarker; ++p) {
    const void* hit = std::memchr(b + p, MARKER, lastMarker - p + 1);
    if (!hit) return NO_ENTRY;
    p = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - b);
    const unsigned char* code = b + p + 1;
    bool digits = true;
    for (std::size_t i = 0; i < CODE_DIGITS && digits; ++i) digits = isDigit(code[i]);
    if (!digits) continue;
    const std::uint32_t leadNumber = littleEndian32(b + p - LEAD_NUMBER_BYTES);
    if (leadNumber >= 1 && leadNumber <= LEAD_NUMBER_MAX) return p;
  }
  return NO_ENTRY;
}

// Bytes that windows-1251 decodes to white space as trim.h knows it, among
// those a name may hold (0x20 and above): the space and the no-break space.
// Trimming them before decoding gives what trimming the decoded text would.
bool isSpace1251(unsigned char b) { return b == 0x20 || b == 0xA0; }

// The name after the code whose last digit is at q - 1, or empty.
std::string nameAt(const unsigned char* b, std::size_t n, std::size_t q) {
  if (q >= n) return {};
  const std::size_t len = b[q];
  if (len < 1 || len > LONGEST_NAME || len > n - q - 1) return {};
  const unsigned char* first = b + q + 1;
  const unsigned char* last = first + len;
  for (const unsigned char* c = first; c < last; ++c)
    if (*c < 0x20) return {};
  while (first < last && isSpace1251(*first)) ++first;
  while (last > first && isSpace1251(last[-1])) --last;
  return decodeWindows1251({reinterpret_cast<const char*>(first), static_cast<std::size_t>(last - first)});
}

// Characters that can stand inside a formula: code characters, the delay
// byte's letters, operators and "=". Any other byte, printable or not, ends
// every formula, so a formula always lies inside one run of these.
constexpr std::array<bool, 256> kFormulaChar = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    t[c] = isDelayChar(ch) || isOperatorChar(ch) || ch == '=';
  }
  return t;
}();

// Whether the N bytes at `at` all are; one test without branches.
template <std::size_t N>
bool allFormulaChars(const unsigned char* at) {
  return [at]<std::size_t... I>(std::index_sequence<I...>) {
    return (kFormulaChar[at[I]] & ...);
  }(std::make_index_sequence<N>{});
}

// The shortest formula: one term on each side of "=".
constexpr std::size_t MIN_FORMULA = 2 * TERM_LENGTH + 1;
// How runs are looked for: four bytes in a row, every PROBE_STEP bytes.
// Every stretch of MIN_FORMULA bytes holds four such bytes that begin at a
// multiple of PROBE_STEP, so no run long enough for a formula is missed.
// Random bytes are formula characters one time in twelve, four in a row
// about one time in 20,000: binary stretches are passed over at the cost of
// one look every 26 bytes.
constexpr std::size_t PROBE_WIDTH = 4;
constexpr std::size_t PROBE_STEP = MIN_FORMULA - PROBE_WIDTH + 1;

// The start of the run of formula characters that ends right before `at`,
// not before `floor`; and the end of the run that goes on at `at`. Eight
// bytes at a time while all eight belong to the run, then byte by byte.
std::size_t runStart(const unsigned char* b, std::size_t floor, std::size_t at) {
  while (at >= floor + 8 && allFormulaChars<8>(b + at - 8)) at -= 8;
  while (at > floor && kFormulaChar[b[at - 1]]) --at;
  return at;
}

std::size_t runEnd(const unsigned char* b, std::size_t n, std::size_t at) {
  while (at + 8 <= n && allFormulaChars<8>(b + at)) at += 8;
  while (at < n && kFormulaChar[b[at]]) ++at;
  return at;
}

// Appends to a list of views into the file only the texts it does not hold
// yet. The index is an open-addressing table, grown by doubling, whose slots
// hold a text's position in the list plus one (0 is a free slot) and its
// hash, by which it is placed and compared first: growing reads no text, and
// a text is read only when its hash matches. No text is copied and no node
// allocated, so thousands of formulas cost little more than their scan. A
// file holds fewer than 2^32 formulas as long as it is under 124 GB.
class DistinctTexts {
 public:
  explicit DistinctTexts(std::vector<std::string_view>& list) : list_(list) {}

  void add(std::string_view t) {
    if ((list_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint32_t hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(t));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.at == 0) {
        list_.push_back(t);
        s = {static_cast<std::uint32_t>(list_.size()), hash};
        return;
      }
      if (s.hash == hash && list_[s.at - 1] == t) return;
    }
  }

 private:
  struct Slot {
    std::uint32_t at = 0;
    std::uint32_t hash = 0;
  };

  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.at == 0) continue;
      std::size_t i = s.hash & mask;
      while (slots_[i].at != 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<std::string_view>& list_;
  std::vector<Slot> slots_;
};

}  // namespace

std::vector<CfgRecord> parseCfgDevices(std::string_view bytes) {
  std::vector<CfgRecord> records;
  std::unordered_set<std::uint64_t> seen;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  for (std::size_t p = nextEntry(b, n, LEAD_NUMBER_BYTES); p != NO_ENTRY; p = nextEntry(b, n, p + 1)) {
    const unsigned char* code = b + p + 1;
    if (seen.insert(codeNumber(code)).second)
      records.push_back(
          {std::string(reinterpret_cast<const char*>(code), CODE_DIGITS), nameAt(b, n, p + 1 + CODE_DIGITS)});
  }
  return records;
}

bool hasCfgDevice(std::string_view bytes) {
  return nextEntry(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), LEAD_NUMBER_BYTES) != NO_ENTRY;
}

std::vector<std::string_view> cfgFormulaTexts(std::string_view bytes) {
  std::vector<std::string_view> formulas;
  DistinctTexts distinct(formulas);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // The pattern itself looks at no byte outside printable ASCII, so it runs
  // on the bytes as they are. Most of a file is binary, so only the runs of
  // formula characters long enough to hold a formula are handed to it: from
  // a probe (see PROBE_STEP) the run is widened to its ends. Each byte is
  // probed or widened over at most once. A match never crosses the end of a
  // run, so scanning the runs one by one finds what scanning the whole file
  // would.
  std::size_t done = 0;  // every run before this has been scanned
  for (std::size_t probe = 0; probe + PROBE_WIDTH <= n; probe += PROBE_STEP) {
    if (probe < done || !allFormulaChars<PROBE_WIDTH>(b + probe)) continue;
    const std::size_t start = runStart(b, done, probe);
    const std::size_t end = runEnd(b, n, probe + PROBE_WIDTH);
    done = end;
    if (end - start < MIN_FORMULA) continue;
    const std::string_view run = bytes.substr(start, end - start);
    for (const FormulaSpan& s : findFormulaSpans(run)) distinct.add(run.substr(s.pos, s.len));
  }
  return formulas;
}

std::vector<std::string> parseCfgFormulas(std::string_view bytes) {
  const std::vector<std::string_view> texts = cfgFormulaTexts(bytes);
  return {texts.begin(), texts.end()};
}

}  // namespace vostrel
