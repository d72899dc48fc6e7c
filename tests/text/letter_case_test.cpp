#include "workbench/text/letter_case.h"

#include <gtest/gtest.h>

#include <clocale>

namespace molvek {
namespace {

class LetterCase : public testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(LetterCase, MapsAsciiAndAccentedLetters) {
  EXPECT_EQ(ToLower(u"GOOD Day \u00C0\u00C9\u0152"), u"good day \u00E0\u00E9\u0153");
  EXPECT_EQ(ToUpper(u"good day \u00E0\u00E9\u03B1"), u"GOOD DAY \u00C0\u00C9\u0391");
  EXPECT_EQ(ToUpper(u"a\r\nb\rc\nd 1,2;"), u"A\r\nB\rC\nD 1,2;");
}

TEST_F(LetterCase, NeverChangesTheLength) {
  // German sharp s has the two-letter upper case SS: it stays.
  EXPECT_EQ(ToUpper(u"stra\u00DFe"), u"STRA\u00DFE");
  // An astral letter maps as one character (Deseret).
  EXPECT_EQ(ToLower(u"\U00010400"), u"\U00010428");
  // A lone surrogate is left alone.
  const Text lone(1, char16_t(0xD801));
  EXPECT_EQ(ToUpper(lone), lone);
}

}  // namespace
}  // namespace molvek
