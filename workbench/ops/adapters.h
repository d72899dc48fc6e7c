// Small functions that give a text operation the shape of a row's function
// (workbench/ops/operation.h) where the text layer's own takes one more
// setting.
#pragma once

#include "workbench/text/text.h"

namespace molvek::ops {

[[nodiscard]] Text OddLines(TextView text);
[[nodiscard]] Text EvenLines(TextView text);
// The text as it is: Bt(9) only shows it in another typeface.
[[nodiscard]] Text SameText(TextView text);
[[nodiscard]] Text SwapWithPreviousWord(TextView text, TextView fragment);
[[nodiscard]] Text SwapWithNextWord(TextView text, TextView fragment);

}  // namespace molvek::ops
