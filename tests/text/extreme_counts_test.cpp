// The reports of counts and positions at the ends of the 64-bit range: each
// number comes out exact, whatever sum or difference it is made of.
#include "workbench/text/brackets.h"
#include "workbench/text/counters.h"
#include "workbench/text/selection_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace molvek {
namespace {

// The two ends are not symmetric: the smallest value is -9223372036854775808 and the largest
// 9223372036854775807, so negating kMin does not fit into 64 bits.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

struct SignPlaceCase {
  const char* name;
  std::int64_t n;
  Text shown;
};
// Prints the name of a failing case, which says more than its numbers or raw bytes.
void PrintTo(const SignPlaceCase& c, std::ostream* os) { *os << c.name; }

class WithSignPlaceTable : public ::testing::TestWithParam<SignPlaceCase> {};

TEST_P(WithSignPlaceTable, ShowsTheNumberAfterItsSignPlace) {
  EXPECT_EQ(WithSignPlace(GetParam().n), GetParam().shown);
}

// A number that is not negative gets a space where the minus would stand, so zero is shown as "
// 0". The row one above the smallest is the first whose sign can be turned without overflow, which
// sets it apart from kMin itself.
INSTANTIATE_TEST_SUITE_P(Cases, WithSignPlaceTable,
                         ::testing::Values(SignPlaceCase{"zero", 0, u" 0"},
                                           SignPlaceCase{"largest", kMax, u" 9223372036854775807"},
                                           SignPlaceCase{"smallest", kMin, u"-9223372036854775808"},
                                           SignPlaceCase{"one_above_smallest", kMin + 1, u"-9223372036854775807"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start and length go to SelectionData as they are, including negative ones that no real selection
// has; what counts here is the arithmetic.
struct SelectionCase {
  const char* name;
  std::int64_t start;
  std::int64_t length;
  Text shown;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class SelectionDataExtremes : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionDataExtremes, GivesTheExactEnd) {
  const SelectionCase& c = GetParam();
  EXPECT_EQ(SelectionData(c.start, c.length), c.shown);
}

// P2 is start plus length. Twice the smallest value gives -18446744073709551616, which fits no
// 64-bit type. Twice the largest gives 18446744073709551614, too big for a signed one, and kMax +
// 1 is the first sum past its end. The last row adds up to -1 and does not overflow, although both
// parts are extreme.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionDataExtremes,
    ::testing::Values(
        SelectionCase{
            "both_smallest", kMin, kMin,
            u"Selection: P1 = -9223372036854775808, P2 = -18446744073709551616, L = -9223372036854775808"},
        SelectionCase{"both_largest", kMax, kMax,
                      u"Selection: P1 = 9223372036854775807, P2 = 18446744073709551614, L = 9223372036854775807"},
        SelectionCase{"largest_plus_one", kMax, 1,
                      u"Selection: P1 = 9223372036854775807, P2 = 9223372036854775808, L = 1"},
        SelectionCase{"smallest_and_largest", kMin, kMax,
                      u"Selection: P1 = -9223372036854775808, P2 = -1, L = 9223372036854775807"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counts are given as left, then right, and the report shows them in that order.
struct BracketExtremeCase {
  const char* name;
  BracketCounts counts;
  Text report;
};
void PrintTo(const BracketExtremeCase& c, std::ostream* os) { *os << c.name; }

class BracketReportExtremes : public ::testing::TestWithParam<BracketExtremeCase> {};

TEST_P(BracketReportExtremes, ReportsTheExactBalance) {
  EXPECT_EQ(BracketReport(GetParam().counts), GetParam().report);
}

// The balance is left minus right: kMax - kMin is 18446744073709551615, and kMin - kMax is the
// same number with a minus. Both are beyond the signed range, so the difference cannot be formed
// in std::int64_t. After each colon stands the sign place, a space or the minus.
INSTANTIATE_TEST_SUITE_P(
    Cases, BracketReportExtremes,
    ::testing::Values(
        BracketExtremeCase{"smallest_left",
                           {kMin, 0},
                           u"( :-9223372036854775808\r\n) : 0\r\n---------\r\nBalance:-9223372036854775808"},
        BracketExtremeCase{"largest_left_smallest_right",
                           {kMax, kMin},
                           u"( : 9223372036854775807\r\n) :-9223372036854775808\r\n---------\r\n"
                           u"Balance: 18446744073709551615"},
        BracketExtremeCase{"smallest_left_largest_right",
                           {kMin, kMax},
                           u"( :-9223372036854775808\r\n) : 9223372036854775807\r\n---------\r\n"
                           u"Balance:-18446744073709551615"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
