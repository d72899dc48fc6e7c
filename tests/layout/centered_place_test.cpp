/*
 * Checks that a window is centred on each axis by itself: the place is half of what the screen
 * leaves beside the window, unrounded, and negative when the window is the larger.
 */
#include "workbench/layout/centered_place.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace molvek {
namespace {

struct Case {
  std::string name;
  double screen_width, screen_height, window_width, window_height;
  TwipPlace expected;
};

// GoogleTest finds this by the argument's type, so a failure shows the row's name instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CenteredPlaceTest : public ::testing::TestWithParam<Case> {};

TEST_P(CenteredPlaceTest, HalvesWhatTheWindowLeaves) {
  const Case& c = GetParam();
  EXPECT_EQ(CenteredPlace(c.screen_width, c.screen_height, c.window_width, c.window_height), c.expected);
}

// In the first row (28800 - 11475) / 2 gives 8662.5, and the half twip is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, CenteredPlaceTest,
    ::testing::Values(Case{"MainWindowOnFullHd", 28800, 16200, 11475, 9615, {8662.5, 3292.5}},
                      Case{"SameSizeAsScreen", 15000, 9000, 15000, 9000, {0, 0}},
                      Case{"WiderThanScreenIsNotClamped", 2000, 9000, 3000, 1000, {-500, 4000}},
                      Case{"TallerThanScreenIsNotClamped", 9000, 2000, 1000, 3000, {4000, -500}},
                      Case{"AxesAreIndependent", 10000, 6000, 4000, 1000, {3000, 2500}}));

}  // namespace
}  // namespace molvek
