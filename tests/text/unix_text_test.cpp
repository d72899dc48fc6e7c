#include "random_text.h"
#include "workbench/text/text_file.h"

#include <gtest/gtest.h>

#include <random>

namespace molvek {
namespace {

Text OpenedAsUnix(TextView file_text) {
  Text text(file_text);
  PaneTextFromUnixFileInPlace(text);
  return text;
}

// What "Save as Unix text" writes: the pane's CR LF made LF, and the LF
// that ends a last line without CR LF.
Text SavedAsUnix(TextView pane_text) {
  Text text(pane_text);
  UnixFileFromPaneTextInPlace(text);
  if (SaveAddsLineBreak(pane_text)) text.push_back(u'\n');
  return text;
}

std::string Bytes(TextView text) { return std::string(text.begin(), text.end()); }

struct UnixCase {
  const char* name;
  Text file;     // a file as read
  Text pane;     // what "Open Unix text" appends
  Text resaved;  // what "Save as Unix text" writes for that pane
};
void PrintTo(const UnixCase& c, std::ostream* os) { *os << c.name; }

class UnixTable : public ::testing::TestWithParam<UnixCase> {};

TEST_P(UnixTable, OpensEveryLineWithCrLf) { EXPECT_EQ(OpenedAsUnix(GetParam().file), GetParam().pane); }

TEST_P(UnixTable, SavesEveryLineWithLf) { EXPECT_EQ(SavedAsUnix(GetParam().pane), GetParam().resaved); }

// The byte form, used for UTF-8 files, gives the same as the text form.
TEST_P(UnixTable, ByteFormMatchesTextForm) {
  std::string opened = Bytes(GetParam().file);
  PaneTextFromUnixFileInPlace(opened);
  EXPECT_EQ(opened, Bytes(GetParam().pane));
  std::string saved = Bytes(GetParam().pane);
  UnixFileFromPaneTextInPlace(saved);
  if (SaveAddsLineBreak(Bytes(GetParam().pane))) saved.push_back('\n');
  EXPECT_EQ(saved, Bytes(GetParam().resaved));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnixTable,
    ::testing::Values(UnixCase{"empty_file", u"", u"", u""},
                      UnixCase{"lf_file", u"a\nb\n", u"a\r\nb\r\n", u"a\nb\n"},
                      UnixCase{"lf_without_final_break", u"a\nb", u"a\r\nb\r\n", u"a\nb\n"},
                      UnixCase{"empty_lines", u"\n\na\n\n", u"\r\n\r\na\r\n\r\n", u"\n\na\n\n"},
                      UnixCase{"crlf_file", u"a\r\nb\r\n", u"a\r\nb\r\n", u"a\nb\n"},
                      UnixCase{"mixed", u"a\r\nb\nc\rd", u"a\r\nb\r\nc\rd\r\n", u"a\nb\nc\rd\n"},
                      UnixCase{"lone_cr_stays", u"a\rb\n", u"a\rb\r\n", u"a\rb\n"},
                      UnixCase{"lone_cr_at_end", u"a\r", u"a\r\r\n", u"a\r\n"},
                      UnixCase{"cr_before_crlf", u"a\r\r\n", u"a\r\r\n", u"a\r\n"},
                      UnixCase{"one_lf", u"\n", u"\r\n", u"\n"}),
    [](const ::testing::TestParamInfo<UnixCase>& info) { return std::string(info.param.name); });

// A pane's lone LF and lone CR are written as they are; the LF added after
// a last line that lacks CR LF follows them.
TEST(UnixText, SaveKeepsThePanesLoneBreaks) {
  EXPECT_EQ(SavedAsUnix(u"a\nb"), u"a\nb\n");
  EXPECT_EQ(SavedAsUnix(u"a\n"), u"a\n\n");
  EXPECT_EQ(SavedAsUnix(u"a\rb\r\n"), u"a\rb\n");
  EXPECT_EQ(SavedAsUnix(u""), u"");
}

// A file with no CR LF in it comes back byte for byte, with an LF added
// only when it is neither empty nor ends with one.
TEST(UnixText, RoundTripOfFilesWithoutCrLf) {
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    Text file = molvek::testing::RandomText(rng, u"ab\r\n\u00e9", 14);
    for (std::size_t i; (i = file.find(u"\r\n")) != Text::npos;) file.erase(i, 1);
    Text expected = file;
    if (!file.empty() && file.back() != u'\n') expected.push_back(u'\n');
    ASSERT_EQ(SavedAsUnix(OpenedAsUnix(file)), expected) << "round " << round;
  }
}

// "Open Unix text" and "Open" differ only where the file has a lone LF or
// a lone CR: without them both give the same pane.
TEST(UnixText, AgreesWithOpenOnCrLfFiles) {
  std::mt19937 rng(8);
  for (int round = 0; round < 2000; ++round) {
    Text file = molvek::testing::RandomText(rng, u"ab\r\n\r\n", 14);
    const LineEndCounts counts = CountLineEnds(Bytes(file));
    Text opened = file;
    PaneTextFromFileInPlace(opened);
    if (counts.lone_cr == 0 && counts.lone_lf == 0) {
      ASSERT_EQ(OpenedAsUnix(file), opened) << "round " << round;
    }
  }
}

struct CountCase {
  const char* bytes;
  LineEndCounts counts;
  bool mostly_lone_lf;
};

TEST(UnixText, CountsLineEndsAndTellsAUnixText) {
  const CountCase cases[] = {
      {"", {0, 0, 0}, false},
      {"a\nb\n", {0, 0, 2}, true},
      {"a\nb", {0, 0, 1}, true},
      {"a\r\nb\r\n", {2, 0, 0}, false},
      {"a\rb\r", {0, 2, 0}, false},
      {"a\r\nb\nc\n", {1, 0, 2}, true},
      {"a\r\nb\nc\r\n", {2, 0, 1}, false},
      {"a\rb\n", {0, 1, 1}, false},  // as many lone LFs as other ends: not most
      {"\r\r\n\n", {1, 1, 1}, false},
  };
  for (const CountCase& c : cases) {
    const LineEndCounts counts = CountLineEnds(c.bytes);
    EXPECT_EQ(counts.cr_lf, c.counts.cr_lf) << c.bytes;
    EXPECT_EQ(counts.lone_cr, c.counts.lone_cr) << c.bytes;
    EXPECT_EQ(counts.lone_lf, c.counts.lone_lf) << c.bytes;
    EXPECT_EQ(MostLineEndsAreLoneLF(counts), c.mostly_lone_lf) << c.bytes;
  }
}

}  // namespace
}  // namespace molvek
