#include "workbench/text/clipboard_text.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

struct LineEndsCase {
  Text text;
  Text lf;    // with LF line ends
  Text crlf;  // with CR LF line ends
};

TEST(WithLineEnds, EveryLineEndBecomesTheOneGiven) {
  const LineEndsCase cases[] = {
      {u"", u"", u""},
      {u"plain", u"plain", u"plain"},
      {u"a\r\nb", u"a\nb", u"a\r\nb"},
      {u"a\rb", u"a\nb", u"a\r\nb"},
      {u"a\nb", u"a\nb", u"a\r\nb"},
      {u"a\r\nb\rc\nd", u"a\nb\nc\nd", u"a\r\nb\r\nc\r\nd"},
      {u"\n\r", u"\n\n", u"\r\n\r\n"},            // LF then CR: two line ends
      {u"\r\r\n\n", u"\n\n\n", u"\r\n\r\n\r\n"},  // a lone CR, a break, a lone LF
      {u"\r", u"\n", u"\r\n"},
      {u"x\U0001F600\n", u"x\U0001F600\n", u"x\U0001F600\r\n"},
  };
  for (const LineEndsCase& c : cases) {
    EXPECT_EQ(WithLineEnds(c.text, u"\n"), c.lf);
    EXPECT_EQ(WithLineEnds(c.text, u"\r\n"), c.crlf);
  }
}

TEST(PaneTextFromPlainText, UnixLinesBecomeBreaksAndATextWithACrStays) {
  const std::pair<Text, Text> cases[] = {
      {u"", u""},
      {u"plain", u"plain"},
      {u"a\nb\n", u"a\r\nb\r\n"},
      {u"\n\n", u"\r\n\r\n"},
      {u"a\r\nb", u"a\r\nb"},        // Windows lines
      {u"a\r\nb\nc", u"a\r\nb\nc"},  // a CR anywhere: every LF stays as it is
      {u"a\rb\n", u"a\rb\n"},
      {u"\r", u"\r"},
  };
  for (const auto& [plain, pane] : cases) EXPECT_EQ(PaneTextFromPlainText(plain), pane);
}

}  // namespace
}  // namespace molvek
