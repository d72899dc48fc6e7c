/*
 * Checks the captions that show a text's length and line count, then compares two ways of counting
 * lines on random short texts.
 */
#include "workbench/text/counters.h"
#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <random>

namespace molvek {
namespace {

TEST(Counters, CaptionsHaveASignPlace) {
  EXPECT_EQ(CaptionsFor(u"").length, u"L =  0");
  EXPECT_EQ(CaptionsFor(u"").lines, u"NL =  0");
  // The break counts as two units: 3 + 2 + 3 = 8.
  EXPECT_EQ(CaptionsFor(u"abc\r\ndef").length, u"L =  8");
  EXPECT_EQ(CaptionsFor(u"abc\r\ndef").lines, u"NL =  2");
  EXPECT_EQ(CaptionsFor(u"abc\r\n").lines, u"NL =  1");
  EXPECT_EQ(LengthCaption(123456789012), u"L =  123456789012");
  EXPECT_EQ(WithSignPlace(-3), u"-3");
}

// The incremental form must give CountLines for every text.
TEST(Counters, LineCountFromPartsAgreesWithCountLines) {
  std::mt19937 rng(7);
  const char16_t alphabet[] = {u'a', u'\r', u'\n'};
  for (int round = 0; round < 5000; ++round) {
    // Lengths run from 0 to 7, so texts too short to have a last or second last unit come up
    // often; zero stands in for the unit that is not there.
    Text text(rng() % 8, u'a');
    for (auto& c : text) c = alphabet[rng() % 3];
    const std::size_t n = text.size();
    const char16_t last = n >= 1 ? text[n - 1] : 0;
    const char16_t second_last = n >= 2 ? text[n - 2] : 0;
    ASSERT_EQ(CountLinesFrom(CountCR(text), static_cast<std::int64_t>(n), second_last, last), CountLines(text))
        << "round " << round;
  }
}

}  // namespace
}  // namespace molvek
