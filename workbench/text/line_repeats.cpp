#include "workbench/text/line_repeats.h"

#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"

#include <string>
#include <unordered_set>

namespace molvek {
namespace {

// Calls take(start, length) for every line: the pieces between CR LF pairs,
// the last one only when it is not empty.
template <typename Take>
void ForEachLine(TextView text, Take take) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = FindLineBreak(text, start);
    if (end == TextView::npos) {
      take(start, text.size() - start);
      return;
    }
    take(start, end - start);
    start = end + kLineBreak.size();
  }
}

}  // namespace

LinesKept RemoveAllRepeatedLines(TextView text, bool ignore_case) {
  // Lowering maps each character in place, so a line lies at the same
  // positions in the lowered copy as in the text.
  Text lowered;
  TextView keys = text;
  if (ignore_case) {
    lowered.assign(text);
    LowerInPlace(lowered);
    keys = lowered;
  }
  LinesKept kept;
  kept.text.reserve(text.size() + kLineBreak.size());
  std::unordered_set<TextView> seen;
  ForEachLine(text, [&](std::size_t start, std::size_t length) {
    if (!seen.insert(keys.substr(start, length)).second) {
      ++kept.removed;
      return;
    }
    kept.text.append(text.substr(start, length));
    kept.text.append(kLineBreak);
  });
  return kept;
}

Text RemovedLinesReport(std::int64_t removed) {
  const std::string words =
      std::to_string(removed) + (removed == 1 ? " repeated line removed" : " repeated lines removed");
  return Text(words.begin(), words.end());
}

}  // namespace molvek
