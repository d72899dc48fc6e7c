/*
 * Halves the leftover space on each axis, keeping fractions: 2001 less 1000 gives 500.5.
 */
#include "workbench/layout/centered_place.h"

namespace molvek {

TwipPlace CenteredPlace(double screen_width, double screen_height, double window_width, double window_height) {
  return {(screen_width - window_width) / 2.0, (screen_height - window_height) / 2.0};
}

}  // namespace molvek
