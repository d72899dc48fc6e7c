// Sums and differences of 64-bit counts and positions that stop at the ends
// of the range instead of overflowing: a span or a count handed in from
// outside may be anything, and the arithmetic on it must stay defined.
//
//   SaturatingAdd(INT64_MAX, 1) == INT64_MAX   SaturatingSub(0, INT64_MIN) == INT64_MAX
#pragma once

#include <cstdint>
#include <limits>

namespace molvek {

[[nodiscard]] constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

[[nodiscard]] constexpr std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// A value computed exactly in 128 bits, held in the 64-bit range.
[[nodiscard]] constexpr std::int64_t Saturated(__int128 value) {
  if (value > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (value < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace molvek
