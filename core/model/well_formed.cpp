/*
 * Walks the text a term and one joining character at a time; success is possible only right after
 * a term.
 */
#include "core/model/well_formed.h"

#include "core/model/term_chars.h"

namespace vostrel {

bool isWellFormed(std::string_view f) {
  bool equals = false;
  std::size_t p = 0;
  for (;;) {
    if (!termAt(f, p)) return false;
    p += TERM_LENGTH;
    // A text that ends before any "=" was met is refused here.
    if (p == f.size()) return equals;
    if (f[p] == '=') {
      if (equals) return false;
      equals = true;
    } else if (!isOperatorChar(f[p])) {
      return false;
    }
    ++p;
  }
}

}  // namespace vostrel
