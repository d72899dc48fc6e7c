#include "workbench/text/counters.h"

#include "workbench/text/lines.h"

namespace molvek {

Text WithSignPlace(std::int64_t n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  Text out(1, n < 0 ? u'-' : u' ');
  out.append(digits.begin(), digits.end());
  return out;
}

Text LengthCaption(std::int64_t characters) { return u"L = " + WithSignPlace(characters); }

Text LineCountCaption(std::int64_t lines) { return u"NL = " + WithSignPlace(lines); }

CounterCaptions CaptionsFor(TextView text) {
  return {LengthCaption(static_cast<std::int64_t>(text.size())), LineCountCaption(CountLines(text))};
}

std::int64_t CountLinesFrom(std::int64_t cr_count, std::int64_t length, char16_t second_last, char16_t last) {
  // At least two characters follow the last CR exactly when neither of the
  // last two characters is a CR.
  const bool two_after_last_cr = length >= 2 && last != kCR && second_last != kCR;
  return CountLinesGiven(cr_count, length == 0, two_after_last_cr ? 2 : 0);
}

}  // namespace molvek
