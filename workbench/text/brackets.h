// "Count brackets": how many left and right parentheses a text holds, and
// the report that the message box shows.
//
//   BracketReport(CountBrackets(u"a)")) ==
//       u"( : 0\r\n) : 1\r\n---------\r\nBalance:-1"
#pragma once

#include "workbench/text/counters.h"
#include "workbench/text/text.h"

#include <cstdint>

namespace molvek {

// Only ( and ) count; square and curly brackets do not.
struct BracketCounts {
  std::int64_t left = 0;
  std::int64_t right = 0;

  // Left minus right, exact for any two counts; the order of the brackets does not matter.
  [[nodiscard]] WideInteger Balance() const { return WideInteger{left} - right; }
};

[[nodiscard]] BracketCounts CountBrackets(TextView text);

// The caption of the report's message box.
inline constexpr TextView kBracketsCaption = u"Brackets";

// Four lines joined by CR LF: "( :" and the left count, ") :" and the right
// count, nine hyphens, "Balance:" and the balance; each number after a sign
// place (a blank, or the minus sign).
[[nodiscard]] Text BracketReport(const BracketCounts& counts);

}  // namespace molvek
