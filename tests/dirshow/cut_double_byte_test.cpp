// The cut on a double-byte ANSI code page (Shift JIS here: lead bytes 0x81
// to 0x9F and 0xE0 to 0xFC), where the second byte of a character may be the
// backslash's 0x5C.
#include "dirshow/cut.h"

#include <gtest/gtest.h>

namespace dirshow {
namespace {

LeadBytes ShiftJisLeadBytes() {
  LeadBytes lead;
  for (int b = 0x81; b <= 0x9F; ++b) lead.set(static_cast<std::size_t>(b));
  for (int b = 0xE0; b <= 0xFC; ++b) lead.set(static_cast<std::size_t>(b));
  return lead;
}

struct DoubleByteCase {
  const char* name;
  std::string argument;
  std::string path;
};
void PrintTo(const DoubleByteCase& c, std::ostream* os) { *os << c.name; }

class DoubleByteCut : public ::testing::TestWithParam<DoubleByteCase> {};

TEST_P(DoubleByteCut, CutsWholeCharacters) {
  EXPECT_EQ(CutPath(GetParam().argument, '\\', Characters::kDoubleByte, ShiftJisLeadBytes()), GetParam().path);
}

const std::string kHyo = "\x95\x5C";  // one character; its second byte is 0x5C
std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleByteCut,
    ::testing::Values(
        DoubleByteCase{"file_opens_its_folder", "C:\\Docs\\report.txt", "C:\\Docs\\"},
        DoubleByteCase{"second_byte_is_no_separator", "C:\\x.y\\" + kHyo, "C:\\x.y\\"},
        DoubleByteCase{"folder_ending_in_such_a_character", "C:\\" + kHyo + "\\a.txt", "C:\\" + kHyo + "\\"},
        DoubleByteCase{"no_dot_unchanged", "C:\\" + kHyo, "C:\\" + kHyo},
        DoubleByteCase{"only_false_separators_unchanged", "x." + kHyo, "x." + kHyo},
        DoubleByteCase{"halfwidth_katakana_are_single_bytes", "C:\\\xB1.\xB2\\\xB3", "C:\\\xB1.\xB2\\"},
        DoubleByteCase{"255_bytes_never_half_a_character", "C:\\a" + Repeat(kHyo, 150),
                       "C:\\a" + Repeat(kHyo, 125)},
        DoubleByteCase{"255_bytes_ending_on_a_whole_character", "C:\\" + Repeat(kHyo, 150),
                       "C:\\" + Repeat(kHyo, 126)},
        DoubleByteCase{"lead_byte_at_the_very_end_kept", std::string("C:\\a\x95", 5),
                       std::string("C:\\a\x95", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dirshow
