/*
 * Works out the growth since the start, lists the six steps with their new values and returns
 * those before the first that fails.
 */
#include "workbench/layout/resize_layout.h"

#include "workbench/layout/twips.h"

namespace molvek {
namespace {

constexpr std::int64_t kMinTwips = -32768;
constexpr std::int64_t kMaxTwips = 32767;

// The two tops are places, not sizes, and may be negative: an inner height of 150 puts LDescr at
// -50.
bool IsSize(LayoutTarget target) {
  return target != LayoutTarget::kText2Top && target != LayoutTarget::kLDescrTop;
}

bool Fails(const LayoutStep& step) {
  if (step.twips < kMinTwips || step.twips > kMaxTwips) return true;
  return IsSize(step.target) && step.twips < 0;
}

}  // namespace

std::vector<LayoutStep> ResizeLayout(const StartSizes& start, double inner_width, double inner_height) {
  const std::int64_t dx = RoundHalfEven(inner_width - static_cast<double>(start.StartInnerWidth));
  const std::int64_t dh = RoundHalfEven(inner_height - static_cast<double>(start.StartInnerHeight));
  // Halves the rounded growth, not the raw one: 14.6 becomes 15, then 7.5, then 8, where half of
  // 14.6 would round to 7.
  const std::int64_t dy = RoundHalfEven(static_cast<double>(dh) / 2.0);

  const LayoutStep all[] = {
      {LayoutTarget::kText1Width, start.StartPaneWidth + dx},
      {LayoutTarget::kText2Width, start.StartPaneWidth + dx},
      {LayoutTarget::kText1Height, start.StartPaneHeight + dy},
      {LayoutTarget::kText2Top, start.StartText2Top + dy},
      {LayoutTarget::kText2Height, start.StartPaneHeight + dy},
      {LayoutTarget::kLDescrTop, RoundHalfEven(inner_height) - kStatusLineGap},
  };
  std::vector<LayoutStep> steps;
  for (const LayoutStep& step : all) {
    // Stops rather than skips: when the height of Text1 fails, LDescr keeps its place too, though
    // its own value may be valid.
    if (Fails(step)) break;
    steps.push_back(step);
  }
  return steps;
}

}  // namespace molvek
