// A text kept by value whose copies share one storage: the formula list
// holds its formulas so. Every change of the list copies the list (for the
// undo history), and a site's thousands of formulas then cost a pointer
// each, not their texts; two copies of one text are told equal by their
// pointers, without reading them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vostrel {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}
  explicit SharedText(std::string_view text) : SharedText(std::string(text)) {}

  const std::string& str() const { return text_ ? *text_ : none(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  std::size_t size() const { return str().size(); }
  bool empty() const { return str().empty(); }
  // Whether the two share one storage (then they are equal).
  bool sharedWith(const SharedText& other) const { return text_ == other.text_; }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_ || a.str() == b.str(); }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
  // Written to a stream as its text.
  template <class Stream>
  friend Stream& operator<<(Stream& out, const SharedText& t) {
    out << t.str();
    return out;
  }

 private:
  static const std::string& none() {
    static const std::string none;
    return none;
  }
  std::shared_ptr<const std::string> text_;
};

}  // namespace vostrel
