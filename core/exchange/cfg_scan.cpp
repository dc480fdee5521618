#include "core/exchange/cfg_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>

#include "core/exchange/windows_1251.h"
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

// The formula scan below also runs in the page, whose core is built for size
// (-Oz): there the compiler inlines nothing it is not made to, not even a
// std::array's operator[], and a call for each byte would cost more than the
// byte's test. So its loops index plain arrays through plain pointers, and
// the helpers they call for each byte or term are inlined by attribute.
#define VOSTREL_INLINE [[gnu::always_inline]] inline

// What a byte can be in a formula, as bits of one table entry, so that one
// lookup answers every question the scan asks of a byte.
enum ByteClass : unsigned char {
  FORMULA = 1,   // any of those below
  CODE = 2,      // a character of a term anywhere: 0-9 * #
  DELAY = 4,     // one of its last two characters: those and A-F
  OPERATOR = 8,  // + x X
  EQUALS = 16,   // =
  SEPARATOR = OPERATOR | EQUALS,
};

struct ByteClasses {
  unsigned char of[256];
};

// Every other byte, printable or not, is 0 here and ends every formula, so
// a formula always lies inside one run of formula characters.
constexpr ByteClasses kClass = [] {
  ByteClasses t{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const int bits = (isCodeChar(ch) ? CODE : 0) | (isDelayChar(ch) ? DELAY : 0) |
                     (isOperatorChar(ch) ? OPERATOR : 0) | (ch == '=' ? EQUALS : 0);
    t.of[c] = static_cast<unsigned char>(bits ? bits | FORMULA : 0);
  }
  return t;
}();

VOSTREL_INLINE unsigned char classOf(unsigned char b) { return kClass.of[b]; }

// The classes all N bytes at `at` share: one test without branches, written
// out byte by byte whatever the compiler's choice of unrolling.
template <std::size_t... I>
VOSTREL_INLINE unsigned char sharedClass(const unsigned char* at, std::index_sequence<I...>) {
  return static_cast<unsigned char>((classOf(at[I]) & ...));
}

template <std::size_t N>
VOSTREL_INLINE unsigned char sharedClass(const unsigned char* at) {
  return sharedClass(at, std::make_index_sequence<N>{});
}

// The eight bytes at `at` as one number (in the machine's order).
VOSTREL_INLINE std::uint64_t word(const unsigned char* at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

// Whether all eight bytes of `w` are ASCII digits. At the lowest byte that
// is not, no borrow or carry has come in from below, and the high bit of
// that byte is set in w (0x80 and above), in w - '0' (below '0') or in
// w + 0x7F - '9' (above '9'); a digit sets none.
VOSTREL_INLINE bool allDigits(std::uint64_t w) {
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  return (((w - '0' * ONES) | (w + (0x7F - '9') * ONES) | w) & (0x80 * ONES)) == 0;
}

// Whether a whole term stands at `at` (term_chars.h's termAt), where the
// caller has made sure that its TERM_LENGTH bytes lie inside the file. The
// code of a term is mostly digits, tested eight bytes at a time; a code with
// "*" or "#" is tested byte by byte.
VOSTREL_INLINE bool termAt(const unsigned char* at) {
  static_assert(TERM_LENGTH - 2 == 4 + 8);
  if (!(sharedClass<2>(at + TERM_LENGTH - 2) & DELAY)) return false;
  return (allDigits(word(at)) && allDigits(word(at + 4))) || (sharedClass<TERM_LENGTH - 2>(at) & CODE);
}

// The hash of a formula is taken term by term as the scan reads it: two
// words cover a term's 14 bytes (or, after the first, its separator and
// its 14 bytes), and each is mixed in by one multiplication, whose upper
// half carries every bit of what went in.
constexpr std::uint64_t HASH_FACTOR = 0x9E3779B97F4A7C15u;

VOSTREL_INLINE std::uint64_t mixed(std::uint64_t h, std::uint64_t w) { return (h ^ w) * HASH_FACTOR; }

// The shortest formula: one term on each side of "=".
constexpr std::size_t MIN_FORMULA = 2 * TERM_LENGTH + 1;
// How runs are looked for: four bytes in a row, every PROBE_STEP bytes.
// Every stretch of MIN_FORMULA bytes holds four such bytes that begin a
// multiple of PROBE_STEP after any place the look starts from, so no formula
// after that place is missed, and it is found from the first probe inside
// it: it begins fewer than PROBE_STEP bytes before that probe. Random bytes
// are formula characters one time in eleven, four in a row about one time in
// 15,000: binary is passed over at the cost of one look every 26 bytes.
constexpr std::size_t PROBE_WIDTH = 4;
constexpr std::size_t PROBE_STEP = MIN_FORMULA - PROBE_WIDTH + 1;

// Whether the PROBE_WIDTH bytes at `at` are all formula characters. The
// first and the last are looked at first: both are formula characters in
// one random pair of bytes in 135, so the middle two are read for those
// alone, and the branch between is nearly always the same.
VOSTREL_INLINE bool probeHits(const unsigned char* at) {
  static_assert(PROBE_WIDTH == 4);
  return (classOf(at[0]) & classOf(at[3]) & FORMULA) && (classOf(at[1]) & classOf(at[2]) & FORMULA);
}

// Flags (0x80) in the bytes of `w` that are surely no formula character:
// those outside 0x23-0x46 (which holds the digits, "#", "*", "+", "=" and
// A-F among 36), other than "x" and "X". A byte's low seven bits plus 0x5D
// carry into its high bit from 0x23 on, plus 0x39 from 0x47 on; no sum
// carries out of its byte.
VOSTREL_INLINE std::uint64_t surelyNoFormula(std::uint64_t w) {
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  const std::uint64_t low7 = w & 0x7F * ONES;
  const std::uint64_t outside = w | ~(low7 + (0x80 - 0x23) * ONES) | (low7 + (0x7F - 0x46) * ONES);
  const std::uint64_t x = (w | 0x20 * ONES) ^ ('x' * ONES);  // 0 where "x" or "X"
  const std::uint64_t notX = ((x & 0x7F * ONES) + 0x7F * ONES) | x;
  return outside & notX & (0x80 * ONES);
}

// The eight flags of `flags` (one high bit a byte) as its low eight bits,
// the byte at the lowest place as bit 0.
VOSTREL_INLINE std::uint32_t packedFlags(std::uint64_t flags) {
  return static_cast<std::uint32_t>(((flags >> 7) * 0x0102040810204080u) >> 56);
}

// Where the scan of the run of formula characters through the probe that
// hit at `hit` begins: at or before the run's start and not before `done`,
// with at most a few bytes before the run, each of them one that
// surelyNoFormula does not rule out, which the scan passes over. A hit at
// `done` begins its run there (the byte before is none or no formula
// character). Any other hit lies PROBE_STEP after a probe that missed, so
// its run begins fewer than PROBE_STEP bytes before it, after the last byte
// of those that is surely no formula character: found in four words at
// once, rather than by a walk back from the hit whose length differs from
// one formula to the next.
VOSTREL_INLINE std::size_t runScanStart(const unsigned char* b, std::size_t done, std::size_t hit) {
  constexpr std::size_t WINDOW = 32;
  static_assert(PROBE_STEP < WINDOW);
  if (hit == done) return done;
  if (hit < WINDOW) {
    while (hit > done && (classOf(b[hit - 1]) & FORMULA)) --hit;
    return hit;
  }
  const unsigned char* w = b + hit - WINDOW;
  const std::uint32_t ruledOut = packedFlags(surelyNoFormula(word(w))) | packedFlags(surelyNoFormula(word(w + 8))) << 8 |
                                 packedFlags(surelyNoFormula(word(w + 16))) << 16 |
                                 packedFlags(surelyNoFormula(word(w + 24))) << 24;
  // The byte before the probe that missed counts as ruled out: the scan
  // begins at that probe's first byte or later.
  return hit - WINDOW + std::bit_width(ruledOut | std::uint32_t{1} << (WINDOW - PROBE_STEP - 1));
}

// What follows a term: the longest chain of separator and term pairs after
// it with at most one "=" among the separators (term_chars.h has the
// terms and separators).
struct Chain {
  std::size_t last;    // the start of its last term
  std::size_t equals;  // the place of its "=", or 0 without one
  std::uint64_t hash;  // of its bytes from the first term's to the last's
};

// The chain from the term at `first`. A formula is such a chain with an
// "=": the operator chain of findFormulaSpans up to the "=", and the one
// after it, read as one. So a formula is one walk with one end, wherever
// its "=" stands.
VOSTREL_INLINE Chain chainFrom(const unsigned char* b, std::size_t n, std::size_t first) {
  Chain c{first, 0, mixed(mixed(0, word(b + first)), word(b + first + 6))};
  while (n - c.last >= 2 * TERM_LENGTH + 1) {
    const std::size_t sep = c.last + TERM_LENGTH;
    const unsigned char cls = classOf(b[sep]);
    if (!(cls & SEPARATOR) || ((cls & EQUALS) && c.equals) || !termAt(b + sep + 1)) break;
    c.equals = (cls & EQUALS) ? sep : c.equals;
    c.hash = mixed(mixed(c.hash, word(b + sep)), word(b + sep + 7));
    c.last = sep + 1;
  }
  return c;
}

// The formulas of the run of formula characters through the probe that hit
// at `hit`, from `start` on (runScanStart), each handed to `found` as
// (position, length, hash), in the order and shape in which
// findFormulaSpans finds them: the same steps as its scan
// (formula_pattern.cpp gives the reasoning), read in place, with nothing
// kept. `k` is the separator tried as the end of a formula's first term. A
// byte at `k` before the hit that is no formula character lies before the
// run: no term holds it, so the next separator to try is a whole term
// after it. The scan stops at the first such byte at or after the hit and
// returns the place after it, where the look for the next run goes on: no
// formula holds that byte, and none begins before it and after the last
// match, since it would then hold it too (a formula's first term ends at or
// after `k`). At the end of the file it returns the file's size.
template <class Found>
std::size_t scanRun(const unsigned char* b, std::size_t n, std::size_t start, std::size_t hit, Found&& found) {
  std::size_t k = start + TERM_LENGTH;
  while (k < n) {
    const unsigned char cls = classOf(b[k]);
    if (!(cls & FORMULA)) {
      if (k >= hit) return k + 1;
      k += TERM_LENGTH + 1;
      continue;
    }
    if (!(cls & SEPARATOR) || !termAt(b + k - TERM_LENGTH)) {
      ++k;
      continue;
    }
    const std::size_t first = k - TERM_LENGTH;
    const Chain chain = chainFrom(b, n, first);
    const std::size_t end = chain.last + TERM_LENGTH;
    if (chain.equals) {
      found(first, end - first, chain.hash);
      k = end + TERM_LENGTH;
    } else {
      // No formula begins at any term of this chain: the next candidate
      // begins at the character after its last term's first.
      k = end + 1;
    }
  }
  return n;
}

// A formula as the scan finds it: where its text stands in the file, and
// the upper half of its hash.
struct Match {
  std::size_t pos;
  std::size_t len;
  std::uint32_t hash;
};

// Formulas of a file, `count` of them from `at` on.
struct Matches {
  std::unique_ptr<Match[]> at;
  std::size_t count = 0;
};

// Every formula of the file, repeats included, in order. Their room is
// reserved once, for the most that the file can hold (formulas do not
// overlap), and left unwritten beyond what the scan finds: a growing vector
// would copy what it holds at each step, which the page's build does byte by
// byte, and append through a chain of calls.
Matches allFormulas(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  Matches all{std::unique_ptr<Match[]>(new Match[n / MIN_FORMULA + 1])};
  Match* const at = all.at.get();
  std::size_t count = 0;
  const auto add = [at, &count](std::size_t pos, std::size_t len, std::uint64_t hash) {
    at[count++] = {pos, len, static_cast<std::uint32_t>(hash >> 32)};
  };
  // The formula rules look at no byte outside printable ASCII, so they apply
  // to the bytes as they are. Most of a file is binary, passed over by the
  // probes; from a probe that hits, the run is widened back to its start
  // (fewer than PROBE_STEP bytes, and perhaps a few before it) and scanned
  // until it ends, and the probes go on from there. So each byte is read a bounded number of times, and
  // between runs no more than the probes read.
  std::size_t done = 0;  // every formula before this has been found
  for (std::size_t probe = 0; probe + PROBE_WIDTH <= n;) {
    if (probeHits(b + probe))
      probe = done = scanRun(b, n, runScanStart(b, done, probe), probe, add);
    else
      probe += PROBE_STEP;
  }
  all.count = count;
  return all;
}

// Keeps the first of each text among `formulas`, in their order, and drops
// the rest. The index is an open-addressing table, sized once for all of
// them and at most half full, whose slots hold the place of a kept formula
// plus one (0 is a free slot) and its hash, by which it is compared first:
// a text is read only when its hash matches. A formula's first slot is
// given by the top bits of its hash, the ones that every byte of it has
// reached. A file holds fewer than 2^32 formulas as long as it is under
// 124 GB.
void keepFirstOfEach(std::string_view bytes, Matches& formulas) {
  struct Slot {
    std::uint32_t at = 0;
    std::uint32_t hash = 0;
  };
  unsigned bits = 6;
  while ((std::size_t{1} << bits) < 2 * formulas.count) ++bits;
  std::vector<Slot> table(std::size_t{1} << bits);
  Slot* const slots = table.data();  // indexed without a call in the page's build
  const std::size_t mask = table.size() - 1;
  Match* const at = formulas.at.get();
  const auto sameText = [&bytes](const Match& x, const Match& y) {
    return x.len == y.len && std::memcmp(bytes.data() + x.pos, bytes.data() + y.pos, x.len) == 0;
  };
  std::size_t kept = 0;
  for (std::size_t f = 0; f < formulas.count; ++f) {
    const Match m = at[f];
    for (std::size_t i = m.hash >> (32 - bits);; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (s.at == 0) {
        at[kept++] = m;
        s = {static_cast<std::uint32_t>(kept), m.hash};
        break;
      }
      if (s.hash == m.hash && sameText(at[s.at - 1], m)) break;
    }
  }
  formulas.count = kept;
}

// The distinct formulas of the file, in the order of their first occurrence.
Matches distinctFormulas(std::string_view bytes) {
  Matches formulas = allFormulas(bytes);
  keepFirstOfEach(bytes, formulas);
  return formulas;
}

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

std::vector<std::string_view> parseCfgFormulas(std::string_view bytes) {
  const Matches formulas = distinctFormulas(bytes);
  std::vector<std::string_view> texts;
  texts.reserve(formulas.count);
  for (std::size_t f = 0; f < formulas.count; ++f) texts.push_back(bytes.substr(formulas.at[f].pos, formulas.at[f].len));
  return texts;
}

}  // namespace vostrel
