/*
 * Finds a device's twip scale and turns twips into whole pixels with a rounding that favours
 * neither direction on halves.
 */
#include "workbench/layout/twips.h"

#include <QPaintDevice>

#include <algorithm>
#include <climits>
#include <cmath>

namespace molvek {

TwipScale TwipScaleOf(const QPaintDevice& device) {
  return {TwipsPerPixel(device.logicalDpiX()), TwipsPerPixel(device.logicalDpiY())};
}

std::int64_t RoundHalfEven(double x) {
  // floor goes down for negatives too: -7.5 gives -8 and 0.5, and -8, being even, stays.
  const double below = std::floor(x);
  const double fraction = x - below;
  auto whole = static_cast<std::int64_t>(below);
  if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
  return whole;
}

int PixelsFromTwips(double twips, double twips_per_pixel) {
  const std::int64_t pixels = RoundHalfEven(twips / twips_per_pixel);
  // Clamped before the cast, which could not hold a larger value.
  return static_cast<int>(std::clamp<std::int64_t>(pixels, INT_MIN, INT_MAX));
}

}  // namespace molvek
