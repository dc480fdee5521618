#include "core/library/js_text_form.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vostrel {
namespace {

// The shortest decimal digits of a positive finite double and its decimal
// exponent n, so that x = 0.d1d2…dk × 10^n.
void shortestDigits(double x, std::string& digits, int& n) {
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
    if (precision == 17 || std::strtod(buf, nullptr) == x) break;
  }
  // buf is "d.ddde±XX" or "de±XX".
  const std::string s(buf);
  const std::size_t e = s.find('e');
  digits.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  n = std::atoi(s.c_str() + e + 1) + 1;
}

}  // namespace

std::string jsNumberText(double x) {
  if (std::isnan(x)) return "NaN";
  if (x == 0) return "0";
  if (x < 0) return "-" + jsNumberText(-x);
  if (std::isinf(x)) return "Infinity";
  std::string d;
  int n = 0;
  shortestDigits(x, d, n);
  const int k = static_cast<int>(d.size());
  if (k <= n && n <= 21) return d + std::string(n - k, '0');
  if (0 < n && n <= 21) return d.substr(0, n) + "." + d.substr(n);
  if (-6 < n && n <= 0) return "0." + std::string(-n, '0') + d;
  const int e = n - 1;
  const std::string exp = std::string("e") + (e < 0 ? "-" : "+") + std::to_string(e < 0 ? -e : e);
  if (k == 1) return d + exp;
  return d.substr(0, 1) + "." + d.substr(1) + exp;
}

namespace {

std::string scalarText(const nlohmann::ordered_json& v) {
  using Json = nlohmann::ordered_json;
  switch (v.type()) {
    case Json::value_t::string: return v.get<std::string>();
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    // Every JSON number is a double in JavaScript, integers beyond 2^53 too.
    case Json::value_t::number_integer: return jsNumberText(static_cast<double>(v.get<std::int64_t>()));
    case Json::value_t::number_unsigned: return jsNumberText(static_cast<double>(v.get<std::uint64_t>()));
    case Json::value_t::number_float: return jsNumberText(v.get<double>());
    case Json::value_t::object: return "[object Object]";
    default: return "";
  }
}

}  // namespace

std::string jsTextForm(const nlohmann::ordered_json& v) {
  using Json = nlohmann::ordered_json;
  if (!v.is_array()) return scalarText(v);
  // Array.prototype.join, nested lists flattened the same way, null elements
  // giving nothing. Walked with a stack of its own: a file may nest lists
  // deeper than any call stack.
  struct Frame {
    const Json* list;
    std::size_t next;
  };
  std::string out;
  std::vector<Frame> stack{{&v, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.list->size()) {
      stack.pop_back();
      continue;
    }
    if (top.next > 0) out += ',';
    const Json& e = (*top.list)[top.next++];
    if (e.is_array())
      stack.push_back({&e, 0});  // `top` is not used past this point
    else if (!e.is_null())
      out += scalarText(e);
  }
  return out;
}

bool jsTruthy(const nlohmann::ordered_json& v) {
  using Json = nlohmann::ordered_json;
  switch (v.type()) {
    case Json::value_t::null: return false;
    case Json::value_t::boolean: return v.get<bool>();
    case Json::value_t::number_integer: return v.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: return v.get<double>() != 0;
    case Json::value_t::string: return !v.get_ref<const std::string&>().empty();
    default: return true;
  }
}

}  // namespace vostrel
