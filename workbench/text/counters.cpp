#include "workbench/text/counters.h"

#include "workbench/text/lines.h"

namespace molvek {

namespace {

// The digits of |n|, taken as unsigned so that the smallest value has one.
Text MagnitudeDigits(WideInteger n) {
  using Unsigned = unsigned __int128;
  Unsigned magnitude = n < 0 ? Unsigned{0} - static_cast<Unsigned>(n) : static_cast<Unsigned>(n);
  Text digits;
  do {
    digits.push_back(static_cast<char16_t>(u'0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  return Text(digits.rbegin(), digits.rend());
}

}  // namespace

Text Decimal(WideInteger n) { return n < 0 ? u"-" + MagnitudeDigits(n) : MagnitudeDigits(n); }

Text WithSignPlace(WideInteger n) { return (n < 0 ? u"-" : u" ") + MagnitudeDigits(n); }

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
