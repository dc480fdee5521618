#include "core/exchange/cfg_scan.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "core/exchange/windows_1251.h"
#include "core/model/formula_pattern.h"
#include "core/model/term_chars.h"
#include "core/model/trim.h"

namespace vostrel {
namespace {

constexpr unsigned char MARKER = 0x0A;
constexpr std::size_t CODE_DIGITS = 10;
constexpr std::size_t LA_BYTES = 4;
constexpr std::uint32_t LA_MAX = 1000;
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

// The name after the code whose last digit is at q - 1, or empty.
std::string nameAt(const unsigned char* b, std::size_t n, std::size_t q) {
  if (q >= n) return {};
  const std::size_t len = b[q];
  if (len < 1 || len > LONGEST_NAME || len > n - q - 1) return {};
  for (std::size_t i = q + 1; i <= q + len; ++i)
    if (b[i] < 0x20) return {};
  const std::string text = decodeWindows1251({reinterpret_cast<const char*>(b + q + 1), len});
  return std::string(trim(text));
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

// The shortest formula: one term on each side of "=".
constexpr std::size_t MIN_FORMULA = 2 * TERM_LENGTH + 1;

}  // namespace

std::vector<CfgRecord> parseCfgDevices(std::string_view bytes) {
  std::vector<CfgRecord> records;
  std::unordered_set<std::uint64_t> seen;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // The marker stands at p >= 4 with its ten digits inside the file.
  if (n < LA_BYTES + 1 + CODE_DIGITS) return records;
  const std::size_t lastMarker = n - 1 - CODE_DIGITS;
  std::size_t p = LA_BYTES;
  while (p <= lastMarker) {
    const void* hit = std::memchr(b + p, MARKER, lastMarker - p + 1);
    if (!hit) break;
    p = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - b);
    const unsigned char* code = b + p + 1;
    bool digits = true;
    for (std::size_t i = 0; i < CODE_DIGITS && digits; ++i) digits = isDigit(code[i]);
    if (digits) {
      const std::uint32_t la = littleEndian32(b + p - LA_BYTES);
      if (la >= 1 && la <= LA_MAX && seen.insert(codeNumber(code)).second)
        records.push_back({std::string(reinterpret_cast<const char*>(code), CODE_DIGITS),
                           nameAt(b, n, p + 1 + CODE_DIGITS)});
    }
    ++p;
  }
  return records;
}

std::vector<std::string> parseCfgFormulas(std::string_view bytes) {
  std::vector<std::string> formulas;
  std::unordered_set<std::string_view> seen;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // The pattern itself looks at no byte outside printable ASCII, so it runs
  // on the bytes as they are. Most of a file is binary, so only the runs of
  // formula characters long enough to hold a formula are handed to it. Every
  // such run covers one of the probes, one every MIN_FORMULA bytes; from a
  // probe that is a formula character the run is widened to its ends. Each
  // byte is probed or widened over at most once. A match never crosses the
  // end of a run, so scanning the runs one by one finds what scanning the
  // whole file would.
  std::size_t done = 0;  // every run before this has been scanned
  for (std::size_t probe = MIN_FORMULA - 1; probe < n; probe += MIN_FORMULA) {
    if (probe < done || !kFormulaChar[b[probe]]) continue;
    std::size_t start = probe;
    while (start > done && kFormulaChar[b[start - 1]]) --start;
    std::size_t end = probe + 1;
    while (end < n && kFormulaChar[b[end]]) ++end;
    done = end;
    if (end - start < MIN_FORMULA) continue;
    const std::string_view run = bytes.substr(start, end - start);
    for (const FormulaSpan& s : findFormulaSpans(run)) {
      const std::string_view text = run.substr(s.pos, s.len);
      if (seen.insert(text).second) formulas.emplace_back(text);
    }
  }
  return formulas;
}

}  // namespace vostrel
