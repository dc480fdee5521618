// A panel's configuration file from anywhere: the formula scan gives whole
// formulas, each once, in the order of first occurrence: exactly what the
// formula pattern finds in the file's printable text, each a view into the
// file's bytes.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/cfg_scan.h"
#include "core/model/formula_pattern.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> views = vostrel::parseCfgFormulas(bytes);
  const std::vector<std::string> formulas(views.begin(), views.end());

  std::set<std::string> seen;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const std::string& f = formulas[i];
    require(seen.insert(f).second);
    require(views[i].data() >= bytes.data() && views[i].data() + views[i].size() <= bytes.data() + bytes.size());
    const auto spans = vostrel::findFormulaSpans(f);
    require(spans.size() == 1 && spans[0].pos == 0 && spans[0].len == f.size());
    require(bytes.find(f) != std::string_view::npos);
  }

  std::string text(bytes);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '\n';
  std::vector<std::string> expected;
  std::set<std::string> once;
  for (std::string& f : vostrel::findFormulas(text))
    if (once.insert(f).second) expected.push_back(std::move(f));
  require(formulas == expected);
  return 0;
}
