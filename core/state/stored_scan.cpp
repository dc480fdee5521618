#include "core/state/stored_scan.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/model/utf8.h"

namespace vostrel {

namespace {

// The ASCII bytes that stand for themselves in a JSON string: all but the
// quote, the backslash and the control characters.
constexpr auto PLAIN = [] {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b < 0x80; ++b) plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
  return plain;
}();

class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  void space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }

  // On a mismatch only white space has been consumed, so callers can try one character and then
  // another, as with ']' before the first element.
  bool take(char c) {
    space();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }

  // `word` as it stands, after any space.
  bool takeWord(std::string_view word) {
    space();
    if (t_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  bool atEnd() {
    space();
    return i_ == t_.size();
  }

  // A JSON string, unescaped into `out`.
  bool text(std::string& out) {
    out.clear();
    if (!take('"')) return false;
    while (i_ < t_.size()) {
      // The run of bytes that stand for themselves, letters of any script
      // among them, goes in at once.
      std::size_t run = i_;
      while (run < t_.size()) {
        const auto b = static_cast<unsigned char>(t_[run]);
        if (PLAIN[b]) {
          ++run;
          continue;
        }
        if (b < 0x80) break;
        const Utf8Step step = utf8Step(t_, run);
        if (!step.valid) return false;
        run += step.length;
      }
      out.append(t_.data() + i_, run - i_);
      i_ = run;
      if (i_ == t_.size()) return false;
      const auto b = static_cast<unsigned char>(t_[i_]);
      if (b == '"') {
        ++i_;
        return true;
      }
      if (b < 0x20) return false;
      if (!escape(out)) return false;
    }
    return false;
  }

 private:
  // After a backslash: one escape, written into `out`.
  bool escape(std::string& out) {
    if (++i_ >= t_.size()) return false;
    const char c = t_[i_++];
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    std::uint32_t cp = 0;
    if (!hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low = 0;
      if (i_ + 1 >= t_.size() || t_[i_] != '\\' || t_[i_ + 1] != 'u') return false;
      i_ += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, cp);
    return true;
  }

  // Shifts each digit into v, so v must be zero on entry.
  bool hex4(std::uint32_t& v) {
    if (t_.size() - i_ < 4) return false;
    for (int k = 0; k < 4; ++k) {
      const char c = t_[i_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

// `[ element, … ]` and nothing after it; `element` reads one.
template <class Item, class Element>
std::optional<std::vector<Item>> scanList(std::string_view text, Element element) {
  Scanner s(text);
  std::vector<Item> items;
  if (!s.take('[')) return std::nullopt;
  // The empty list is settled here because the loop demands an element after '[' and after each
  // comma, which also makes "[\"a\",]" fail.
  if (!s.take(']')) {
    do {
      Item item;
      if (!element(s, item)) return std::nullopt;
      items.push_back(std::move(item));
    } while (s.take(','));
    if (!s.take(']')) return std::nullopt;
  }
  if (!s.atEnd()) return std::nullopt;
  return items;
}

}  // namespace

std::optional<std::vector<Device>> scanStoredDevices(std::string_view text) {
  std::string key;
  std::string value;
  std::vector<Device::Member> members;
  return scanList<Device>(text, [&](Scanner& s, Device& d) {
    if (!s.take('{')) return false;
    if (s.take('}')) return true;
    members.clear();
    members.reserve(8);
    do {
      if (!s.text(key) || !s.take(':') || !s.text(value)) return false;
      members.emplace_back(std::move(key), std::move(value));
    } while (s.take(','));
    if (!s.take('}')) return false;
    d = Device(std::move(members));
    return true;
  });
}

std::optional<std::vector<std::string>> scanStoredFormulas(std::string_view text) {
  return scanList<std::string>(text, [](Scanner& s, std::string& f) { return s.text(f); });
}

std::optional<std::map<std::string, std::string>> scanWorkingCopyFile(std::string_view text, std::string_view format) {
  Scanner s(text);
  std::string key;
  std::string value;
  const auto member = [&](std::string_view name) { return s.text(key) && key == name && s.take(':'); };
  if (!s.take('{') || !member("format") || !s.text(value) || value != format || !s.take(',') || !member("version") ||
      !s.takeWord("1") || !s.take(',') || !member("texts") || !s.take('{'))
    return std::nullopt;
  std::map<std::string, std::string> texts;
  if (!s.take('}')) {
    do {
      if (!s.text(key) || !s.take(':') || !s.text(value)) return std::nullopt;
      if (!texts.try_emplace(std::move(key), std::move(value)).second) return std::nullopt;
    } while (s.take(','));
    if (!s.take('}')) return std::nullopt;
  }
  if (!s.take('}') || !s.atEnd()) return std::nullopt;
  return texts;
}

}  // namespace vostrel
