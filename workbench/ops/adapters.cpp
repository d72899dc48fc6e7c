/*
 * Fixes the parity or the neighbour that the text layer's functions take as their last argument,
 * so that each operation fits a plain function pointer; SameText just makes a Text of its view.
 */
#include "workbench/ops/adapters.h"

#include "workbench/text/line_layout.h"
#include "workbench/text/neighbour_word.h"

namespace molvek::ops {

Text OddLines(TextView text) { return ExtractAlternateLines(text, LineParity::kOdd); }

Text EvenLines(TextView text) { return ExtractAlternateLines(text, LineParity::kEven); }

Text SameText(TextView text) { return Text(text); }

Text SwapWithPreviousWord(TextView text, TextView fragment) {
  return SwapWithNeighbourWord(text, fragment, NeighbourWord::kPrevious);
}

Text SwapWithNextWord(TextView text, TextView fragment) {
  return SwapWithNeighbourWord(text, fragment, NeighbourWord::kNext);
}

}  // namespace molvek::ops
