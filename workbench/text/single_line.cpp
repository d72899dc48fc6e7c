#include "workbench/text/single_line.h"

namespace molvek {

bool KeepFirstLineOfInsert(Text& text, std::size_t& cursor) {
  constexpr TextView kBreaks = u"\r\n";
  const std::size_t first = text.find_first_of(kBreaks);
  if (first == Text::npos) return false;
  if (first < cursor) {
    text.erase(first, cursor - first);
    cursor = first;
  }
  // The field held no break before, so any break left lies in what came in.
  if (const std::size_t rest = text.find_first_of(kBreaks); rest != Text::npos) text.erase(rest);
  if (cursor > text.size()) cursor = text.size();
  return true;
}

}  // namespace molvek
