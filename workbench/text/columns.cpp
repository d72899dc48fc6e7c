#include "workbench/text/columns.h"

#include "workbench/text/lines.h"
#include "workbench/text/sort_paragraphs.h"

namespace molvek {
namespace {

// Field `column` of one line, or the empty view when it has fewer.
TextView FieldOf(TextView line, std::int64_t column, TextView separator) {
  std::size_t start = 0;
  for (std::int64_t skipped = 1; skipped < column; ++skipped) {
    const std::size_t at = line.find(separator, start);
    if (at == TextView::npos) return {};
    start = at + separator.size();
  }
  const std::size_t end = line.find(separator, start);
  return line.substr(start, end == TextView::npos ? TextView::npos : end - start);
}

}  // namespace

Text ExtractColumn(TextView text, std::int64_t column, TextView separator) {
  if (separator.empty()) separator = kTabSeparator;
  Text out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = FindLineBreak(text, start);
    if (end == TextView::npos) end = text.size();
    out.append(FieldOf(text.substr(start, end - start), column, separator));
    out.append(kLineBreak);
    start = end + kLineBreak.size();
  }
  return out;
}

// The same rule as the lines per paragraph of the sorting window.
std::optional<std::int64_t> ParseColumnNumber(TextView typed) { return ParseLinesPerBlock(typed); }

}  // namespace molvek
