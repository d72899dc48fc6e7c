// The main window's layout on resize, computed in twips.
//
// Both panes take the whole horizontal growth of the window's inner size and
// share the vertical growth equally; the status line keeps 200 twips from the
// bottom edge. The window records its start sizes once and applies the steps
// that `ResizeLayout` returns, in order.
#pragma once

#include <cstdint>
#include <vector>

namespace molvek {

// The sizes the layout grows from, in twips: the inner size of the window at
// start (rounded to whole twips), the size of `Text1` and the top of `Text2`.
struct StartSizes {
  std::int64_t StartInnerWidth = 0;
  std::int64_t StartInnerHeight = 0;
  std::int64_t StartPaneWidth = 0;
  std::int64_t StartPaneHeight = 0;
  std::int64_t StartText2Top = 0;
};

// What one step sets.
enum class LayoutTarget { kText1Width, kText2Width, kText1Height, kText2Top, kText2Height, kLDescrTop };

struct LayoutStep {
  LayoutTarget target;
  std::int64_t twips;
  friend bool operator==(const LayoutStep&, const LayoutStep&) = default;
};

// The status line's distance from the bottom of the inner area.
inline constexpr std::int64_t kStatusLineGap = 200;

// The steps for the new inner size (in twips, possibly fractional), in the
// order they are applied: the widths of `Text1` and `Text2`, the height of
// `Text1`, the top and height of `Text2`, the top of `LDescr`.
//
// dx = inner width - StartInnerWidth, rounded; dy = half of (inner height -
// StartInnerHeight, rounded), rounded again; every rounding takes a half to
// the even neighbour (a growth of 15 gives dy 8, one of 45 gives 22).
//
// The list stops before the first step whose value fails: a width or height
// below 0, or any value outside the 16-bit range -32768..32767. The steps
// before it still apply. Example: an inner height of 1560 gives only the two
// widths.
[[nodiscard]] std::vector<LayoutStep> ResizeLayout(const StartSizes& start, double inner_width,
                                                   double inner_height);

}  // namespace molvek
