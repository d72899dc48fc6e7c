/*
 * Checks the operations that work on lines, comparing their output byte for byte, line breaks
 * included. Tables run through RunCli cover ordinary results and refused arguments, and tests with
 * a temporary folder cover interleave, which needs a second file. Random sources check that
 * reading a source in pieces gives the same text as decoding it whole, first on Context directly
 * and then through two operations, with the text functions giving the expected result. Tests that
 * change the process-wide locale put "C" back themselves, since no fixture here does it.
 */
#include "tests/cli/cli_support.h"
#include "tests/test_locale.h"

#include "cli/command.h"
#include "platform/codec.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_layout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <random>

namespace molvek::cli::testing {
namespace {

// Sets no locale, so the rows that ignore letter case keep to ASCII letters. Accented keys are
// tested apart, under a locale chosen for them.
class CliLines : public ::testing::TestWithParam<RunCase> {};

TEST_P(CliLines, WritesTheResultWithNothingAdded) {
  const RunCase& c = GetParam();
  ExpectWroteOnly(RunCli(c.args, c.input), c.out);
}

// Several rows pin down a choice. Replacing "aa" in "aaa" gives "ba": the leftmost match is taken
// and its characters aren't used again. swap-around cuts at the first separator, so "k=v=w"
// becomes "v=w=k". remove-repeated-lines compares neighbours only, so the last "a" stays behind
// "b". line-to-column without an argument cuts at the word "separators" in exact case. With an end
// marker, an opening "[[" that has no "]]" after it is left as it was. prefix ends its last line
// with a break even when the source doesn't.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliLines,
    ::testing::Values(
        RunCase{"insert_empty_lines", {"insert-empty-lines"}, "a\r\nb\r\n", "a\r\n\r\nb\r\n\r\n"},
        RunCase{"odd_lines", {"odd-lines"}, "L1\r\nL2\r\nL3", "L1\r\nL3"},
        RunCase{"even_lines", {"even-lines"}, "L1\r\nL2\r\nL3", "L2\r\n"},
        RunCase{"extract_lines_with",
                {"extract-lines-with", "p"},
                "Apple\r\nbanana\r\nCherry pie",
                "Apple\r\nCherry pie\r\n"},
        RunCase{"extract_key_of_spaces", {"extract-lines-with", "  "}, "a b\r\na  b", "a  b\r\n"},
        RunCase{"join_lines", {"join-lines"}, "a\r\nb\r\n\r\nc\r\n", "abc"},
        RunCase{"remove_left_spaces", {"remove-left-spaces"}, "  a\r\n\t\tb\r\n \t c", "a\r\nb\r\n c\r\n"},
        RunCase{"prefix", {"prefix", "x"}, "a\r\nb", "xa\r\nxb\r\n"},
        RunCase{"prefix_hyphen_after_double_dash", {"prefix", "--", "- "}, "a", "- a\r\n"},
        RunCase{"suffix", {"suffix", ";"}, "a\r\nb\r\n", "a;\r\nb;\r\n"},
        RunCase{"remove_lines_with", {"remove-lines-with", "KEY"}, "a key\r\nb\r\nKey c", "b\r\n"},
        RunCase{
            "fragments_before", {"fragments-before", "="}, "name=Ann\r\nage=5\r\nx\r\n=z", "name\r\nage\r\n\r\n"},
        RunCase{"fragments_after", {"fragments-after", "="}, "name=Ann\r\nage=5\r\nx\r\nz=", "Ann\r\n5\r\n\r\n"},
        RunCase{"column", {"column"}, "a\tb\tc\r\nnocol\r\n\tx", "a\r\n\r\n"},
        RunCase{"swap_around",
                {"swap-around", "="},
                "k=v=w\r\nplain\r\n=ab\r\nab=",
                "v=w=k\r\nplain\r\nab=\r\n=ab\r\n"},
        RunCase{"remove_repeated_lines", {"remove-repeated-lines"}, "\r\na\r\na\r\nb\r\na", "a\r\nb\r\na\r\n"},
        RunCase{"line_to_column", {"line-to-column"}, "aseparatorsbSeparators", "a\r\nbSeparators"},
        RunCase{"replace_all", {"replace-all", "aa", "b"}, "aaa", "ba"},
        RunCase{"replace_all_by_nothing", {"replace-all", ", ", ""}, "a, b, c", "abc"},
        RunCase{"replace_all_exact_case_by_default", {"replace-all", "cat", "dog"}, "Cat cat", "Cat dog"},
        RunCase{"replace_all_ignore_case", {"replace-all", "--ignore-case", "cat", "dog"}, "Cat cat", "dog dog"},
        RunCase{"replace_all_whole_word",
                {"replace-all", "--whole-word", "cat", "dog"},
                "cat concat cat",
                "dog concat dog"},
        RunCase{"replace_all_end_marker",
                {"replace-all", "--end-marker", "]]", "--end-replacement", "}}", "[[", "{{"},
                "[[a]] [[b]] [[c",
                "{{a}} {{b}} [[c"},
        RunCase{"replace_all_end_marker_replaced_by_nothing",
                {"replace-all", "--end-marker", ")", "(", ""},
                "f(x) g(y)",
                "fx gy"},
        // Three lines by the line count (two CRs and "LF d" behind the last), the third empty.
        RunCase{"lone_cr_and_lf_kept", {"prefix", ">"}, "a\rb\nc\r\nd", ">a\rb\nc\r\n>d\r\n>\r\n"},
        RunCase{"empty_source", {"suffix", "x"}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliLines, KeysIgnoreTheCaseOfAccentedLettersInTheUsersLocale) {
  molvek::UseCaseTestLocale();
  const Result before = RunCli({"fragments-before", "\xC3\x89T\xC3\x89"}, "un \xC3\xA9t\xC3\xA9 chaud");
  const Result removed = RunCli({"remove-lines-with", "\xC3\xA9"}, "caf\xC3\x89\r\nthe");
  // Both runs are over by now, so the locale goes back before the checks, which only compare
  // stored bytes.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(before.out, "un \r\n");
  EXPECT_EQ(removed.out, "the\r\n");
}

TEST(CliLines, ExtractWithNoOccurrenceReportsTheKey) {
  // A miss is not a usage error: it has its own status, leaves standard output empty and repeats
  // the key, space included, in the message.
  const Result r = RunCli({"extract-lines-with", "zz top"}, "a\r\nb\r\n");
  EXPECT_EQ(r.status, kNotFound);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "molvek-text: No ocurrences of... zz top\n");
}

// Gives a test its own folder under the system's temporary one. The test's name is part of the
// folder's name, which keeps the tests of one run apart.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("molvek-lines-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps CR LF and bytes beyond ASCII as given on every platform. The stream is a
  // temporary, closed at the end of its statement, so the file is complete when the path is
  // returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::filesystem::path dir_;
};

TEST_F(TempFolder, InterleaveReadsTheFileWithTheSourceCodec) {
  // The file is Windows-1252 (not UTF-8): its e acute comes out as UTF-8.
  const std::string file = Write("second.txt", "1\r\n2 caf\xE9\r\n3\r\n4");
  // Lines are taken in turn, the source's first: a, 1, b, 2. When the source runs out, the file's
  // remaining 3 and 4 follow, and the last line gets a break. With an empty file the source's own
  // lines come out, also ending with a break.
  const Result r = RunCli({"interleave", file}, "a\r\nb\r\n");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, "a\r\n1\r\nb\r\n2 caf\xC3\xA9\r\n3\r\n4\r\n");
  EXPECT_EQ(RunCli({"interleave", Write("empty.txt", "")}, "a\r\nb").out, "a\r\nb\r\n");
}

TEST_F(TempFolder, InterleaveWithAnUnreadableFileIsAUsageErrorNamingIt) {
  const std::string missing = (dir_ / "no such file.txt").string();
  Result r = RunCli({"interleave", missing}, "a");
  EXPECT_EQ(r.status, kUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
  // The first line feed is also the last byte, so the message is one line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);

  r = RunCli({"interleave", dir_.string()}, "a");  // a folder opens but can't be read
  EXPECT_EQ(r.status, kUsage);
  // Windows refuses to open a folder as a file: "Permission denied".
  EXPECT_TRUE(r.err.find("Is a directory") != std::string::npos ||
              r.err.find("Permission denied") != std::string::npos)
      << r.err;
}

// Sources of letters, accented letters, CR LF pairs and lone CRs and LFs;
// some hold a byte that isn't UTF-8, so the whole source is Windows-1252.
std::string RandomSource(std::mt19937& rng, std::size_t tokens, bool utf8) {
  // CR LF stands three times among the 13 tokens, which makes line breaks common. Lone CR and LF
  // appear once each, to show that they don't end a piece.
  static const char* const kTokens[] = {"a",    "K",    "key",  "kEy", " ", "\xC3\xA9", "\xC3\x89", "\xE2\x82\xAC",
                                        "\r\n", "\r\n", "\r\n", "\r",  "\n"};
  std::string out;
  for (std::size_t i = 0; i < tokens; ++i) out += kTokens[rng() % std::size(kTokens)];
  // Goes in at about three quarters of the source: at 75 of 100 bytes. E9 would open a three-byte
  // UTF-8 character, but the bytes that follow it here never complete one, so the source stops
  // being UTF-8 even when the byte lands inside another character. An empty source becomes this
  // one byte.
  if (!utf8) out.insert(out.size() - out.size() / 4, "\xE9");
  return out;
}

// The pieces, put together, are the source decoded whole; each but the last
// ends with a line break and is not shorter than asked.
TEST(CliSourcePieces, PutTogetherAreTheWholeSource) {
  // A fixed seed repeats the same rounds in every run, so the round number in a failure is enough
  // to find the source again.
  std::mt19937 rng(77);
  for (int round = 0; round < 400; ++round) {
    const std::string source = RandomSource(rng, rng() % 200, rng() % 3 != 0);
    // Pieces of 1 to 40 bytes make even these short sources split many times.
    const std::size_t piece_bytes = 1 + rng() % 40;
    // Only the source function matters here; the two functions that take output drop it. The view
    // points into source, which outlives the context.
    const Io io{[&] { return std::string_view(source); }, [](std::string_view) {}, [](std::string_view) {}};
    const Context ctx(io, {}, {});
    std::vector<Text> pieces;
    // The pieces are copied into Text so that they can be compared after the reading has ended.
    ctx.ReadSourceInPieces([&](TextView piece) { pieces.emplace_back(piece); }, piece_bytes);
    Text whole;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      whole += pieces[i];
      // The last piece takes whatever remains, so it may be short or lack a line break.
      if (i + 1 == pieces.size()) continue;
      ASSERT_TRUE(pieces[i].ends_with(u"\r\n")) << "round " << round << ", piece " << i;
      const bool utf8 = DetectEncoding(source) == Encoding::kUtf8;
      // The limit is in bytes of the source, but a piece is UTF-16. For UTF-8 it is encoded again
      // to be measured: an accented e with CR LF is 3 units but 4 bytes. In Windows-1252 a byte
      // becomes one unit, so the size serves as it is.
      ASSERT_GE(utf8 ? EncodeText(pieces[i]).size() : pieces[i].size(), piece_bytes);
    }
    ASSERT_EQ(whole, DecodeText(source)) << "round " << round;
    // An empty source gives no piece at all, not one empty piece.
    ASSERT_EQ(pieces.empty(), source.empty());
  }
}

// extract-lines-with and join-lines go through the source piece by piece:
// on sources of several pieces their output is the function's result on the
// whole text, also when a byte far behind the first piece makes the whole
// source Windows-1252. (A key with a line break is refused: CliLinesUsage.)
TEST(CliSourcePieces, KeyLinesAndJoinedLinesAreThoseOfTheWholeText) {
  // RunCli and the functions that compute the expected text run in this same process, so both
  // sides see the same locale.
  std::setlocale(LC_ALL, "C.UTF-8");
  std::mt19937 rng(5);
  for (int round = 0; round < 2; ++round) {
    // A token has at least one byte, so the source is at least one and a half piece sizes long.
    // The stray byte of round 1 then lies beyond 1.125 piece sizes, where the encoding can't be
    // told from the first piece's worth of bytes.
    const std::string source = RandomSource(rng, 3 * Context::kSourcePieceBytes / 2, round % 2 == 0);
    const Text text = DecodeText(source);
    EXPECT_EQ(DetectEncoding(source), round % 2 == 0 ? Encoding::kUtf8 : Encoding::kWindows1252) << round;
    for (const std::string key : {"KEY", "\xC3\xA9 k", "y", "K"}) {
      const Text lines = CollectLinesWith(text, DecodeText(key));
      const Result r = RunCli({"extract-lines-with", key}, source);
      // A key may have no match in a round, so the expected status follows the computed lines. In
      // round 1 the accented key is still decoded as UTF-8 by itself, while the same two bytes in
      // the source are two characters.
      EXPECT_EQ(r.status, lines.empty() ? kNotFound : kRan) << r.err;
      EXPECT_EQ(r.out, EncodeText(lines)) << "round " << round << ", key " << key;
    }
    EXPECT_EQ(RunCli({"join-lines"}, source).out, EncodeText(JoinLines(text))) << "round " << round;
  }
  // The only line break is at the very end, so a source three pieces long has no place to be cut.
  // The miss must still be reported.
  EXPECT_EQ(RunCli({"extract-lines-with", "zz"}, std::string(3 * Context::kSourcePieceBytes, 'a') + "\r\n").status,
            kNotFound);
  std::setlocale(LC_ALL, "C");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  std::string names;  // what the message must mention
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliLinesUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliLinesUsage, IsRefusedWithOneLineAndStatusTwo) {
  const Result r = RunCli(GetParam().args, "text\r\n");
  ExpectUsageLine(r);
  // A fatal failure inside ExpectUsageLine returns from that helper only. Stopping here avoids a
  // second failure about a message already known to be wrong.
  if (HasFatalFailure()) return;
  EXPECT_NE(r.err.find(GetParam().names), std::string::npos) << r.err;
}

// The last field is the name of the argument that is absent or empty, the reason "line break", or
// the surplus argument in quotes. A key is refused for a lone CR or LF as well as for the pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliLinesUsage,
    ::testing::Values(UsageCase{"extract_empty_key", {"extract-lines-with", ""}, "KEY"},
                      UsageCase{"extract_no_key", {"extract-lines-with"}, "KEY"},
                      UsageCase{"prefix_empty", {"prefix", ""}, "FRAGMENT"},
                      UsageCase{"suffix_empty", {"suffix", ""}, "FRAGMENT"},
                      UsageCase{"remove_with_empty", {"remove-lines-with", ""}, "KEY"},
                      UsageCase{"before_empty", {"fragments-before", ""}, "KEY"},
                      UsageCase{"after_empty", {"fragments-after", ""}, "KEY"},
                      // A key holds no line break: it would be both in and not in every line.
                      UsageCase{"extract_key_with_lf", {"extract-lines-with", "\na"}, "line break"},
                      UsageCase{"remove_key_with_lf", {"remove-lines-with", "\na"}, "line break"},
                      UsageCase{"remove_key_with_cr", {"remove-lines-with", "a\r"}, "line break"},
                      UsageCase{"before_key_with_crlf", {"fragments-before", "x\r\ny"}, "line break"},
                      UsageCase{"after_key_with_lf", {"fragments-after", "\n"}, "line break"},
                      UsageCase{"swap_empty", {"swap-around", ""}, "SEPARATOR"},
                      UsageCase{"replace_empty_find", {"replace-all", "", "x"}, "FIND"},
                      UsageCase{"replace_one_argument", {"replace-all", "x"}, "FIND REPLACEMENT"},
                      UsageCase{"interleave_no_file", {"interleave"}, "FILE"},
                      UsageCase{"column_extra", {"column", "x", "y"}, "'x'"},
                      UsageCase{"join_extra", {"join-lines", "x", "y"}, "'x'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliLinesHelp, ListsEveryLinesOperation) {
  const Result r = RunCli({"--help"}, "");
  for (const char* op :
       {"insert-empty-lines", "odd-lines", "even-lines", "extract-lines-with", "join-lines", "remove-left-spaces",
        "interleave", "prefix", "suffix", "remove-lines-with", "fragments-before", "fragments-after", "column",
        "swap-around", "remove-repeated-lines", "line-to-column", "replace-all"}) {
    // The spaces around the name make it match as an entry of its own: "column" must not be found
    // merely because "line-to-column" is listed.
    EXPECT_NE(r.out.find("  " + std::string(op) + " "), std::string::npos) << op;
  }
}

// The real program: the exit status and message of a miss, and a big text.
TEST(CliLinesProgram, RunsAsAProcess) {
  Result r = RunProgram({"extract-lines-with", "APPLE"}, "x\r\napple pie\r\ny");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "apple pie\r\n");
  r = RunProgram({"extract-lines-with", "kiwi"}, "x\r\napple pie\r\ny");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "molvek-text: No ocurrences of... kiwi\n");
  std::string big;
  for (int i = 0; i < 50000; ++i) big += "line\r\n";
  r = RunProgram({"prefix", "> "}, big);
  EXPECT_EQ(r.status, 0);
  // Two bytes are added to each of 50000 lines: 300000 bytes become 400000. The last 8 bytes are
  // then one whole prefixed line, which shows that the final break didn't start another line.
  EXPECT_EQ(r.out.size(), big.size() + 2 * 50000);
  EXPECT_EQ(r.out.substr(r.out.size() - 8), "> line\r\n");
}

}  // namespace
}  // namespace molvek::cli::testing
