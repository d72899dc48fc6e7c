// The captions of the source pane's counters, "L =  8" and "NL =  2".
//
// A number shown with a sign place: one blank before zero and positive numbers.
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// A whole number with room for the exact sum or difference of two 64-bit
// ones (the end of a selection, the balance of two counts), which may lie
// beyond 64 bits.
using WideInteger = __int128;

// "-18446744073709551616": the decimal digits, after a minus sign when negative.
[[nodiscard]] Text Decimal(WideInteger n);

// " 8", "-3": the decimal number after a sign place.
[[nodiscard]] Text WithSignPlace(WideInteger n);

// "L = " and the character count with its sign place.
[[nodiscard]] Text LengthCaption(std::int64_t characters);
// "NL = " and the line count with its sign place.
[[nodiscard]] Text LineCountCaption(std::int64_t lines);

// Both captions of a text, as the counters show them after it is set.
struct CounterCaptions {
  Text length;
  Text lines;
};
[[nodiscard]] CounterCaptions CaptionsFor(TextView text);

// The line count from the parts an edited pane can keep up to date without
// rescanning: the CR count, the length, and the last two characters
// (0 where the text is shorter). Equals `CountLines` of that text.
[[nodiscard]] std::int64_t CountLinesFrom(std::int64_t cr_count, std::int64_t length, char16_t second_last,
                                          char16_t last);

}  // namespace molvek
