// Where a window stands in the middle of the screen, in twips (pure).
#pragma once

namespace molvek {

// A window's outer left and top edges, in twips.
struct TwipPlace {
  double left = 0;
  double top = 0;
  friend bool operator==(const TwipPlace&, const TwipPlace&) = default;
};

// The place that centres a window of the given outer size on a screen of the
// given size, all in twips: (screen - window) / 2 on each axis. A window
// larger than the screen gets a negative place; nothing is clamped.
// Example: a 3000-twip-wide window on a 2000-twip screen has left -500.
[[nodiscard]] TwipPlace CenteredPlace(double screen_width, double screen_height, double window_width,
                                      double window_height);

}  // namespace molvek
