/*
 * Checks the two conversions under the layout: rounding to a whole number with exact halves going
 * to the even neighbour, and turning twips into pixels for a given screen density. The pixel cases
 * chain TwipsPerPixel into PixelsFromTwips, so they cover both together, including the same
 * treatment of halves.
 */
#include "workbench/layout/twips.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace molvek {
namespace {

struct RoundCase {
  std::string name;
  double value;
  std::int64_t expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, TakesAHalfToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(GetParam().value), GetParam().expected);
}

// Halves such as 7.5 and 22.5 are exact in a double, so these rows test real ties, and 7.49 and
// 22.51 show that only ties look at evenness. The large row is also an exact tie, with a result
// beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{"HalfUpToEven", 7.5, 8},
                                           RoundCase{"HalfDownToEven", 22.5, 22}, RoundCase{"HalfToZero", 0.5, 0},
                                           RoundCase{"HalfToTwo", 1.5, 2},
                                           RoundCase{"NegativeHalfToEven", -7.5, -8},
                                           RoundCase{"NegativeHalfToZero", -0.5, 0},
                                           RoundCase{"BelowHalf", 7.49, 7}, RoundCase{"AboveHalf", 22.51, 23},
                                           RoundCase{"NegativeAboveHalf", -7.6, -8}, RoundCase{"Whole", 150, 150},
                                           RoundCase{"Large", 1e12 + 0.5, 1000000000000}));

struct PixelCase {
  std::string name;
  double twips;
  double dots_per_inch;
  int expected;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class PixelsFromTwipsTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelsFromTwipsTest, ScalesWithTheScreen) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(PixelsFromTwips(c.twips, TwipsPerPixel(c.dots_per_inch)), c.expected);
}

// An inch has 1440 twips, so 96 dots per inch gives 15 twips a pixel and 144 gives 10. Thus 9375 /
// 10 = 937.5 goes up to 938, while 3607.5 / 15 = 240.5 goes down to 240.
INSTANTIATE_TEST_SUITE_P(Cases, PixelsFromTwipsTest,
                         ::testing::Values(PixelCase{"PaneWidthAt96", 9375, 96, 625},
                                           PixelCase{"PaneWidthAt144", 9375, 144, 938},
                                           PixelCase{"HalfPixelToEvenAt96", 3607.5, 96, 240},
                                           PixelCase{"InnerWidthAt120", 11355, 120, 946},
                                           PixelCase{"NegativePlace", -7500, 96, -500}));

}  // namespace
}  // namespace molvek
