/*
 * Checks the ordered list of moves and sizes that follows from a window's starting sizes and its
 * new inner size. The change in width goes whole to both panes, while the change in height is
 * halved, once for each pane's height, and Text2's top moves by one half. A value that can't be
 * applied ends the list, and the steps before it stay, so the expected lists are either full or
 * cut short.
 */
#include "workbench/layout/resize_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace molvek {
namespace {

using T = LayoutTarget;

// The main window at design: inner 11355 x 8775, panes 9375 x 3600, Text2 at 4620.
constexpr StartSizes kDesign{11355, 8775, 9375, 3600, 4620};

// Both panes share one width and one height, so four numbers describe six steps. The order
// matters, because vectors compare element by element and a cut list keeps its front.
std::vector<LayoutStep> AllSteps(std::int64_t pane_width, std::int64_t pane_height, std::int64_t text2_top,
                                 std::int64_t status_top) {
  return {{T::kText1Width, pane_width}, {T::kText2Width, pane_width},   {T::kText1Height, pane_height},
          {T::kText2Top, text2_top},    {T::kText2Height, pane_height}, {T::kLDescrTop, status_top}};
}

// The count must not exceed the list's length, or resize would pad it with default steps. Values
// given for the dropped steps are never compared, so the rows pass 0 there.
std::vector<LayoutStep> FirstSteps(std::vector<LayoutStep> steps, std::size_t count) {
  steps.resize(count);
  return steps;
}

struct Case {
  std::string name;
  double inner_width;
  double inner_height;
  std::vector<LayoutStep> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ResizeLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(ResizeLayoutTest, GivesTheStepsThatApply) {
  const Case& c = GetParam();
  EXPECT_EQ(ResizeLayout(kDesign, c.inner_width, c.inner_height), c.expected);
}

// In "Taller45", 45 / 2 = 22.5 goes to 22, giving 3622 and 4642. A height of 1560 changes by
// -7215, whose half rounds to -3608: the pane would be -8 high, so only the two widths remain. The
// status top is the rounded inner height less 200, hence 32967 still gives 32767 and one more
// drops the last step.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeLayoutTest,
    ::testing::Values(
        Case{"DesignSize", 11355, 8775, AllSteps(9375, 3600, 4620, 8575)},
        Case{"Taller300SharesHalfToEachPane", 11355, 9075, AllSteps(9375, 3750, 4770, 8875)},
        Case{"Taller15RoundsHalfUpToEven8", 11355, 8790, AllSteps(9375, 3608, 4628, 8590)},
        Case{"Taller45RoundsHalfDownToEven22", 11355, 8820, AllSteps(9375, 3622, 4642, 8620)},
        Case{"Shorter15RoundsToEvenMinus8", 11355, 8760, AllSteps(9375, 3592, 4612, 8560)},
        Case{"Shorter45RoundsToEvenMinus22", 11355, 8730, AllSteps(9375, 3578, 4598, 8530)},
        // 14.6 rounds to 15 first, whose half 7.5 gives 8; one rounding of 7.3 would give 7.
        Case{"HeightRoundedTwice", 11355, 8789.6, AllSteps(9375, 3608, 4628, 8590)},
        Case{"WiderGoesToBothPanes", 12355, 8775, AllSteps(10375, 3600, 4620, 8575)},
        Case{"NarrowerShrinksBothPanes", 10000, 8775, AllSteps(8020, 3600, 4620, 8575)},
        Case{"HalfTwipOfWidthRoundsToEvenZero", 11355.5, 8775, AllSteps(9375, 3600, 4620, 8575)},
        Case{"OneAndAHalfTwipsOfWidthRoundToTwo", 11356.5, 8775, AllSteps(9377, 3600, 4620, 8575)},
        Case{"WidthLeavingPanesAtZeroStillApplies", 1980, 8775, AllSteps(0, 3600, 4620, 8575)},
        Case{"NegativePaneWidthStopsAtFirstStep", 1965, 9075, {}},
        Case{"NegativePaneHeightStopsAfterWidths", 12355, 1560, FirstSteps(AllSteps(10375, 0, 0, 0), 2)},
        Case{"HeightLeavingPanesAtZeroStillApplies", 11355, 1575, AllSteps(9375, 0, 1020, 1375)},
        Case{"WidthAtTheEdgeOf16Bits", 34747, 8775, AllSteps(32767, 3600, 4620, 8575)},
        Case{"WidthBeyond16BitsStopsAtFirstStep", 34748, 9075, {}},
        Case{"StatusTopAtTheEdgeOf16Bits", 11355, 32967, AllSteps(9375, 15696, 16716, 32767)},
        Case{"StatusTopBeyond16BitsStopsThere", 11355, 32968, FirstSteps(AllSteps(9375, 15696, 16716, 0), 5)}));

// Sizes other than the design's show that nothing is fixed to it: 300 more in height adds 150 to
// 2000 and to 2500.
TEST(ResizeLayout, StartsFromTheRecordedSizes) {
  const StartSizes start{6000, 5000, 4000, 2000, 2500};
  EXPECT_EQ(ResizeLayout(start, 6100, 5300), AllSteps(4100, 2150, 2650, 5100));
}

TEST(ResizeLayout, Text2TopMayGoNegative) {
  const StartSizes start{6000, 5000, 4000, 2000, 100};
  // dy = -500: Text2's top becomes -400, a place rather than a size.
  EXPECT_EQ(ResizeLayout(start, 6000, 4000), AllSteps(4000, 1500, -400, 3800));
}

}  // namespace
}  // namespace molvek
