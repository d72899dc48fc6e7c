// Twips, the unit the window geometry is laid out in: 1440 to an inch, so
// 15 to a pixel at 96 dots per inch. Geometry is computed in twips and turned
// into whole pixels only where a widget is placed.
#pragma once

#include <cstdint>

class QPaintDevice;

namespace molvek {

// Twips per pixel on each axis.
struct TwipScale {
  double x = 15.0;
  double y = 15.0;
};

// Twips per pixel for a screen of `dots_per_inch` logical dots per inch: 96 gives 15.
[[nodiscard]] constexpr double TwipsPerPixel(double dots_per_inch) { return 1440.0 / dots_per_inch; }

// The scale of the screen `device` (a widget) is on, from its logical dots per inch.
[[nodiscard]] TwipScale TwipScaleOf(const QPaintDevice& device);

// The nearest whole number, a half going to the even neighbour:
// 7.5 -> 8, 22.5 -> 22, -7.5 -> -8, 0.5 -> 0.
[[nodiscard]] std::int64_t RoundHalfEven(double x);

// Whole pixels for a length or place in twips, rounded half to even.
[[nodiscard]] int PixelsFromTwips(double twips, double twips_per_pixel);

// Twips for a length in pixels, not rounded.
[[nodiscard]] constexpr double TwipsFromPixels(int pixels, double twips_per_pixel) {
  return pixels * twips_per_pixel;
}

}  // namespace molvek
