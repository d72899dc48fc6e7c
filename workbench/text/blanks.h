// The blank (code 32) and trimming it: only blanks go, tabs and other white
// space stay.
//
//   TrimBlanks(u"  a b \t ") == u"a b \t"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

inline constexpr char16_t kBlank = u' ';

[[nodiscard]] inline TextView TrimLeadingBlanks(TextView s) {
  const std::size_t first = s.find_first_not_of(kBlank);
  return first == TextView::npos ? TextView() : s.substr(first);
}

[[nodiscard]] inline TextView TrimTrailingBlanks(TextView s) {
  const std::size_t last = s.find_last_not_of(kBlank);
  return last == TextView::npos ? TextView() : s.substr(0, last + 1);
}

[[nodiscard]] inline TextView TrimBlanks(TextView s) { return TrimTrailingBlanks(TrimLeadingBlanks(s)); }

}  // namespace molvek
