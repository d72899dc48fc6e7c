/*
 * Checks the rules that turn file text into pane text on opening, and pane text into file text on
 * saving. Two tables pin down single cases; after them random texts go through the real functions
 * and through slow line-by-line restatements, and the results must agree. The char16_t results
 * then serve as the reference for the byte overloads, with a small UTF-8 encoder between them.
 * OpenTailIfUnchanged is held to a plain scan for a CR that no LF follows.
 */
#include "workbench/text/text_file.h"

#include <gtest/gtest.h>

#include <random>

namespace molvek {
namespace {

// What "Open" appends and "Save" writes, through the calls the programs make.
Text Opened(TextView file_text) {
  Text text(file_text);
  PaneTextFromFileInPlace(text);
  return text;
}
Text Saved(TextView pane_text) {
  Text text(pane_text);
  if (SaveAddsLineBreak(pane_text)) text.append(kLineBreak);
  return text;
}

struct OpenCase {
  const char* name;
  Text file;
  Text appended;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenTable : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenTable, AppendsEveryLineWithItsBreak) {
  Text in_place = GetParam().file;
  PaneTextFromFileInPlace(in_place);
  EXPECT_EQ(in_place, GetParam().appended);
}

// An LF without a CR before it is an ordinary character here, so a LF b LF c LF is one line and
// still gains CR LF. In cr_then_crlf the first CR ends the line a, and the CR LF after it ends an
// empty line.
INSTANTIATE_TEST_SUITE_P(Cases, OpenTable,
                         testing::Values(OpenCase{"empty_file", u"", u""},
                                         OpenCase{"without_final_break", u"a\r\nb", u"a\r\nb\r\n"},
                                         OpenCase{"with_final_break", u"a\r\nb\r\n", u"a\r\nb\r\n"},
                                         OpenCase{"lf_only_lines_are_one_line", u"a\nb\nc\n", u"a\nb\nc\n\r\n"},
                                         OpenCase{"lone_cr_splits", u"a\rb", u"a\r\nb\r\n"},
                                         OpenCase{"lone_cr_at_end", u"a\r", u"a\r\n"},
                                         OpenCase{"cr_then_crlf", u"a\r\r\nb", u"a\r\n\r\nb\r\n"},
                                         OpenCase{"lf_then_cr", u"a\n\r", u"a\n\r\n"},
                                         OpenCase{"empty_lines_kept", u"\r\n\r\n", u"\r\n\r\n"},
                                         OpenCase{"only_a_cr", u"\r", u"\r\n"},
                                         OpenCase{"only_an_lf", u"\n", u"\n\r\n"},
                                         OpenCase{"accented_line", u"caf\u00e9", u"caf\u00e9\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SaveCase {
  const char* name;
  Text pane;
  Text written;
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveTable : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveTable, WritesEveryLineWithCrLf) {
  EXPECT_EQ(Saved(GetParam().pane), GetParam().written);
  // The sizes differ exactly when a break was added: x grows from 1 to 3 characters, while a pane
  // that is empty or ends in CR LF keeps its size.
  EXPECT_EQ(SaveAddsLineBreak(GetParam().pane), GetParam().written.size() != GetParam().pane.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTable,
                         testing::Values(SaveCase{"empty_pane_gives_nothing", u"", u""},
                                         SaveCase{"x_gets_crlf", u"x", u"x\r\n"},
                                         SaveCase{"empty_line_survives", u"a\r\n\r\n", u"a\r\n\r\n"},
                                         SaveCase{"final_break_not_doubled", u"a\r\nb\r\n", u"a\r\nb\r\n"},
                                         SaveCase{"lone_cr_is_a_character", u"a\rb", u"a\rb\r\n"},
                                         SaveCase{"trailing_lone_cr", u"x\r", u"x\r\r\n"},
                                         SaveCase{"trailing_lone_lf", u"x\n", u"x\n\r\n"},
                                         SaveCase{"only_a_break", u"\r\n", u"\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line-by-line steps the rules are told with: read a line up to CR or
// CR LF, append it and CR LF; write the pieces between CR LF pairs.
Text OpenLineByLine(TextView file) {
  Text pane;
  std::size_t i = 0;
  // The loop ends once the input is used up, so a final break opens no further empty line and an
  // empty file gives no line.
  while (i < file.size()) {
    Text line;
    while (i < file.size() && file[i] != kCR) line.push_back(file[i++]);
    if (i < file.size()) {
      ++i;
      if (i < file.size() && file[i] == kLF) ++i;
    }
    pane += line;
    pane += kLineBreak;
  }
  return pane;
}

Text SaveLineByLine(TextView pane) {
  Text file;
  std::size_t start = 0;
  // The step br + 2 passes over the CR LF just found. For a CR LF b, br is 1 and start becomes 3;
  // the next search finds nothing, and b is left for the step after the loop.
  for (std::size_t br; (br = pane.find(kLineBreak, start)) != TextView::npos; start = br + 2) {
    file += pane.substr(start, br - start);
    file += kLineBreak;
  }
  // When the pane is empty or ends in CR LF, start equals its size, and no second break may be
  // written.
  if (start < pane.size()) {
    file += pane.substr(start);
    file += kLineBreak;
  }
  return file;
}

Text RandomText(std::mt19937& rng, std::size_t max_length) {
  static constexpr char16_t kAlphabet[] = {u'a', u'b', u'\r', u'\n', u' ', u'\u00e9'};
  std::uniform_int_distribution<std::size_t> length(0, max_length), pick(0, std::size(kAlphabet) - 1);
  Text t(length(rng), u'\0');
  for (char16_t& c : t) c = kAlphabet[pick(rng)];
  return t;
}

TEST(TextFile, MatchesTheLineByLineSteps) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    const Text t = RandomText(rng, 12);
    ASSERT_EQ(Opened(t), OpenLineByLine(t)) << "round " << round;
    ASSERT_EQ(Saved(t), SaveLineByLine(t)) << "round " << round;
  }
}

// The bytes of a text over the test alphabet, as UTF-8.
std::string Utf8Of(TextView text) {
  std::string bytes;
  for (char16_t c : text) {
    if (c == u'\u00e9') {
      bytes += "\xC3\xA9";
    } else {
      // The cast gives one byte per character, which is UTF-8 only for ASCII, so another non-ASCII
      // letter in the alphabet of RandomText would need its own branch here.
      bytes += static_cast<char>(c);
    }
  }
  return bytes;
}

// The byte form of the rules gives the bytes of what the text form gives.
TEST(TextFile, ByteRulesMatchTheTextRules) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    const Text t = RandomText(rng, 12);
    const std::string bytes = Utf8Of(t);
    std::string opened = bytes;
    PaneTextFromFileInPlace(opened);
    ASSERT_EQ(opened, Utf8Of(Opened(t))) << "round " << round;
    ASSERT_EQ(SaveAddsLineBreak(bytes), SaveAddsLineBreak(t)) << "round " << round;
    // A tail means that opening leaves the bytes as they are and only appends it. When there is
    // none, the other branch demands the reason: at least one CR without an LF right after it.
    if (const auto tail = OpenTailIfUnchanged(bytes)) {
      ASSERT_EQ(bytes + std::string(*tail), opened) << "round " << round;
    } else {
      const std::size_t cr = bytes.find('\r');
      bool lone_cr = false;
      // With no CR in the bytes, cr is npos, the loop does not run and lone_cr stays false, so a
      // missing tail then fails the assertion.
      for (std::size_t i = cr; i != std::string::npos; i = bytes.find('\r', i + 1)) {
        lone_cr = lone_cr || i + 1 == bytes.size() || bytes[i + 1] != '\n';
      }
      ASSERT_TRUE(lone_cr) << "round " << round;
    }
  }
}

// Long enough for the sixteen-byte count of lone CRs, with CRs at every
// place in a block, the last byte of a block and of the text included.
TEST(TextFile, TailIfUnchangedSeesEveryLoneCrOfALongText) {
  std::mt19937 rng(13);
  const char kBytes[] = {'a', 'a', 'a', '\r', '\n'};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(rng() % 100, 'a');
    for (char& b : bytes) b = kBytes[rng() % sizeof kBytes];
    bool lone_cr = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      lone_cr = lone_cr || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    }
    ASSERT_EQ(OpenTailIfUnchanged(bytes).has_value(), !lone_cr) << "round " << round;
  }
}

TEST(TextFile, TailIfUnchangedOnlyWithoutLoneCr) {
  EXPECT_EQ(OpenTailIfUnchanged("a\r\nb"), std::optional<std::string_view>("\r\n"));
  // An empty tail and nullopt are different answers: the first says there is nothing to append,
  // the second that a lone CR has to be rewritten and appending is not enough.
  EXPECT_EQ(OpenTailIfUnchanged("a\nb\r\n"), std::optional<std::string_view>(""));
  EXPECT_EQ(OpenTailIfUnchanged(""), std::optional<std::string_view>(""));
  EXPECT_EQ(OpenTailIfUnchanged("a\rb"), std::nullopt);
  EXPECT_EQ(OpenTailIfUnchanged("a\r"), std::nullopt);
}

TEST(TextFile, RoundTripsAFileThatEndsWithCrLfAndHasNoLoneCr) {
  // The lone LF comes back because opening keeps it inside its line, and the final CR LF means
  // that neither opening nor saving adds a break.
  const Text file = u"first\r\n\r\nline with\nlf\r\n\u00e9\r\n";
  EXPECT_EQ(Saved(Opened(file)), file);
  // Opening twice appends the lines twice.
  EXPECT_EQ(Opened(file) + Opened(file), file + file);
}

}  // namespace
}  // namespace molvek
