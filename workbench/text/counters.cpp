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

std::int64_t CountLinesFrom(std::int64_t cr_count, std::int64_t length, char16_t second_last,
                            char16_t last) {
  if (cr_count == 0) return length == 0 ? 0 : 1;
  // At least two characters follow the last CR exactly when neither of the
  // last two characters is a CR (the text has a CR, so it is not empty).
  const bool two_after_last_cr = length >= 2 && last != kCR && second_last != kCR;
  return cr_count + (two_after_last_cr ? 1 : 0);
}

}  // namespace molvek
