// Lines menu operations that rearrange the lines of a text: every other
// line, all lines joined, and the lines of two texts in turn.
//
// `ExtractAlternateLines` cuts at CR characters and copies each taken line
// with its own break (the CR and the character behind it), so the result ends
// with a break exactly when the last line taken had one:
//
//   ExtractAlternateLines(u"a\r\nb\r\nc", LineParity::kOdd)   == u"a\r\nc"
//   ExtractAlternateLines(u"a\r\nb\r\nc\r\n", LineParity::kOdd) == u"a\r\nc\r\n"
//
// `JoinLines` and `InterleaveLines` walk the lines of the line model.
#pragma once

#include "workbench/text/text.h"

namespace molvek {

enum class LineParity { kOdd = 0, kEven = 1 };

// Lines 1, 3, 5, ... (kOdd) or 2, 4, 6, ... (kEven), each with its break.
// A text without CR is one line: kOdd gives it whole, kEven the empty text.
[[nodiscard]] Text ExtractAlternateLines(TextView text, LineParity parity);

// The lines concatenated, with nothing between them: a\r\nb\r\n\r\nc\r\n gives abc.
[[nodiscard]] Text JoinLines(TextView text);

// Line 1 of `first`, line 1 of `second`, line 2 of `first`, ..., each followed
// by CR LF; once one text runs out, the other's remaining lines follow.
[[nodiscard]] Text InterleaveLines(TextView first, TextView second);

}  // namespace molvek
