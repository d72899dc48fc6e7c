// Regular expressions: matches and their groups, lines kept or dropped,
// replacement with groups, a bad pattern's message, a runaway pattern
// stopped by the limits, surrogate pairs as one character, and lone CR or LF
// as ordinary characters.
#include "workbench/text/regex.h"
#include "workbench/text/work.h"

#include <gtest/gtest.h>

#include "tests/text/random_text.h"
#include "workbench/text/lines.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace molvek {
namespace {

struct FindCase {
  TextView pattern;
  TextView text;
  std::vector<std::optional<RegexSpan>> groups;  // empty: no match
};

class RegexFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(RegexFind, GivesTheMatchAndItsGroupsInUtf16Units) {
  const FindCase& c = GetParam();
  const auto match = Regex(c.pattern).Find(c.text);
  if (c.groups.empty()) {
    EXPECT_FALSE(match.has_value());
  } else {
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->groups, c.groups);
  }
}

// A surrogate pair is two units and one character: "." takes both.
const char16_t kClef[] = u"\U0001D11E";

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexFind,
    ::testing::Values(
        FindCase{u"(\\d+)-(\\d+)", u"ab 12-345", {RegexSpan{3, 6}, RegexSpan{3, 2}, RegexSpan{6, 3}}},
        FindCase{u"(a)|(b)", u"xb", {RegexSpan{1, 1}, std::nullopt, RegexSpan{1, 1}}}, FindCase{u"z", u"abc", {}},
        FindCase{u"^.$", kClef, {RegexSpan{0, 2}}}, FindCase{u"a.b", u"a\U0001D11Eb", {RegexSpan{0, 4}}},
        FindCase{u"[\U0001D11E]+", u"x\U0001D11E\U0001D11E", {RegexSpan{1, 4}}},
        // A lone CR or LF is an ordinary character; only CR LF ends a line.
        FindCase{u"a.b", u"a\nb", {RegexSpan{0, 3}}}, FindCase{u"a.b", u"a\rb", {RegexSpan{0, 3}}},
        FindCase{u"a.b", u"a\r\nb", {}}, FindCase{u"a$", u"a\n", {}}, FindCase{u"a$", u"a\r\n", {RegexSpan{0, 1}}},
        FindCase{u"(?m)^b", u"a\rb\r\nb", {RegexSpan{5, 1}}}));

TEST(Regex, FindStartsAtTheGivenPosition) {
  const Regex regex(u"a");
  const auto match = regex.Find(u"aXa", 1);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->groups[0], (RegexSpan{2, 1}));
}

struct BadPatternCase {
  TextView pattern;
  TextView message;
};

class RegexBadPattern : public ::testing::TestWithParam<BadPatternCase> {};

TEST_P(RegexBadPattern, NamesThePositionAndTheReason) {
  EXPECT_EQ(ExtractLinesMatching(u"abc", GetParam().pattern).error, GetParam().message);
  EXPECT_EQ(RemoveLinesMatching(u"abc", GetParam().pattern).text, u"");
  EXPECT_EQ(ReplaceAllMatches(u"abc", GetParam().pattern, u"x").error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexBadPattern,
    ::testing::Values(
        BadPatternCase{u"(a", u"Bad pattern at position 3: missing closing parenthesis"},
        BadPatternCase{u"a)", u"Bad pattern at position 2: unmatched closing parenthesis"},
        BadPatternCase{u"[b-a]", u"Bad pattern at position 4: range out of order in character class"},
        BadPatternCase{u"x{2,1}", u"Bad pattern at position 6: numbers out of order in {} quantifier"},
        BadPatternCase{u"*", u"Bad pattern at position 1: quantifier does not follow a repeatable item"}));

TEST(Regex, ARunawayPatternIsStoppedWithAMessage) {
  // Nested repeats over a line that almost matches: without the limits this
  // tries about 2^40 ways.
  const Text line = Text(40, u'a') + u"!";
  const auto start = std::chrono::steady_clock::now();
  const PatternOutcome outcome = ExtractLinesMatching(u"ok\r\n" + line, u"^(a+)+$");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(outcome.text, u"");
  EXPECT_EQ(outcome.error, u"The pattern was stopped: it backtracks too much (match limit exceeded)");
  EXPECT_EQ(ReplaceAllMatches(line, u"(a+)+$", u"").error, outcome.error);
}

struct LinesCase {
  TextView text;
  TextView pattern;
  TextView extracted;
  TextView removed;
};

class RegexLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(RegexLines, KeepsOrDropsEachLineThatHoldsAMatch) {
  const LinesCase& c = GetParam();
  const PatternOutcome extracted = ExtractLinesMatching(c.text, c.pattern);
  const PatternOutcome removed = RemoveLinesMatching(c.text, c.pattern);
  EXPECT_EQ(extracted.error, u"");
  EXPECT_EQ(extracted.text, c.extracted);
  EXPECT_EQ(removed.text, c.removed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexLines,
    ::testing::Values(LinesCase{u"ab1\r\ncd\r\nx22", u"\\d+$", u"ab1\r\nx22\r\n", u"cd\r\n"},
                      LinesCase{u"ab1\r\ncd\r\nx22\r\n", u"\\d+$", u"ab1\r\nx22\r\n", u"cd\r\n"},
                      // Lone CR and LF stay inside their line; as for the other Lines
                      // operations, a lone CR also counts one more (empty) line at the end.
                      LinesCase{u"a\nb\r\nc\rd\r\ne", u"^a.b$", u"a\nb\r\n", u"c\rd\r\ne\r\n\r\n"},
                      LinesCase{u"a\nb\r\nc\rd", u"c\\rd", u"c\rd\r\n", u"a\nb\r\n"},
                      LinesCase{u"\r\nx\r\n\r\n", u"^$", u"\r\n\r\n", u"x\r\n"},
                      LinesCase{u"\U0001D11E\r\nab", u"^.$", u"\U0001D11E\r\n", u"ab\r\n"},
                      LinesCase{u"Apple\r\napple", u"(?i)^A", u"Apple\r\napple\r\n", u""},
                      LinesCase{u"", u"x", u"", u""}));

struct ReplaceCase {
  TextView text;
  TextView pattern;
  TextView replacement;
  TextView result;
  std::int64_t count;
};

class RegexReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegexReplace, ReplacesEveryMatchWithItsGroups) {
  const ReplaceCase& c = GetParam();
  const PatternOutcome outcome = ReplaceAllMatches(c.text, c.pattern, c.replacement);
  EXPECT_EQ(outcome.error, u"");
  EXPECT_EQ(outcome.text, c.result);
  EXPECT_EQ(outcome.count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegexReplace,
    ::testing::Values(ReplaceCase{u"2026-12-20", u"(\\d+)-(\\d+)-(\\d+)", u"$3.$2.$1", u"20.12.2026", 1},
                      ReplaceCase{u"a1b22c333", u"\\d+", u"<$0>", u"a<1>b<22>c<333>", 3},
                      ReplaceCase{u"ab", u"(a)(b)", u"${2}1$$", u"b1$", 1},
                      ReplaceCase{u"abc", u"x", u"y", u"abc", 0}, ReplaceCase{u"abc", u"", u"-", u"-a-b-c-", 4},
                      ReplaceCase{u"a\U0001D11Eb", u".", u"[$0]", u"[a][\U0001D11E][b]", 3},
                      ReplaceCase{u"a\r\nb", u"(?m)$", u";", u"a;\r\nb;", 2},
                      // A longer result than the room first given.
                      ReplaceCase{u"aaaa", u"a", u"xyzxyz", u"xyzxyzxyzxyzxyzxyzxyzxyz", 4}));

// Expanded at a match other than the one just found, it is still that match's groups.
TEST(Regex, ExpandGivesTheGroupsOfTheMatchAtItsStart) {
  const Regex regex(u"([a-z])(\\d+)");
  const Text text = u"a1 b22 c333";
  ASSERT_TRUE(regex.FindNonEmpty(text, 0));
  EXPECT_EQ(regex.Expand(text, 0, u"$2$1"), u"1a");
  ASSERT_TRUE(regex.FindNonEmpty(text, 2));  // b22
  EXPECT_EQ(regex.Expand(text, 7, u"$2$1"), u"333c");
  EXPECT_EQ(regex.Expand(text, 3, u"$2$1"), u"22b");
  EXPECT_EQ(regex.Expand(TextView(text).substr(0, 5), 3, u"$2$1"), u"2b");  // another text
}

TEST(Regex, ABadReplacementGetsAMessageAndNoText) {
  const PatternOutcome outcome = ReplaceAllMatches(u"ab", u"(a)", u"$2");
  EXPECT_EQ(outcome.text, u"");
  EXPECT_EQ(outcome.error, u"Bad replacement: unknown substring");
}

TEST(Regex, ALoneSurrogateInTheTextNeverMatchesButTheRestDoes) {
  const Text text = Text(u"a") + char16_t{0xD834} + u"b";
  EXPECT_EQ(ReplaceAllMatches(text, u"[ab]", u"x").text, Text(u"x") + char16_t{0xD834} + u"x");
  EXPECT_FALSE(Regex(u"a.b").Matches(text));
}

// The line filters of a pattern under a Work (workbench/text/work.h): the same
// lines with a token as without, progress to the total, and a cancelled call
// that stops with WorkCancelled instead of a message.
Text ManyLines() {
  Text text;
  for (int i = 0; i < 20000; ++i) text += (i % 3 ? u"key apple " : u"pear ") + Text(1, u'a' + i % 26) + u"\r\n";
  return text;
}

TEST(RegexWork, WithATokenTheSameLinesAndProgressToTheTotal) {
  const Text text = ManyLines();
  const PatternOutcome expected = ExtractLinesMatching(text, u"^key .* [a-m]$");
  std::atomic<bool> stop{false};
  std::vector<std::int64_t> done;
  const Work work(stop, [&](std::int64_t d, std::int64_t total) {
    done.push_back(d);
    EXPECT_EQ(total, static_cast<std::int64_t>(text.size()));
  });
  const WorkScope scope(work);
  EXPECT_EQ(ExtractLinesMatching(text, u"^key .* [a-m]$").text, expected.text);
  ASSERT_GE(done.size(), 2u);
  for (std::size_t i = 1; i < done.size(); ++i) EXPECT_GE(done[i], done[i - 1]);
  EXPECT_EQ(done.back(), static_cast<std::int64_t>(text.size()));
}

TEST(RegexWork, ACancelledFilterStops) {
  std::atomic<bool> stop{true};
  const Work work(stop);
  const WorkScope scope(work);
  EXPECT_THROW((void)RemoveLinesMatching(ManyLines(), u"pear"), WorkCancelled);
}

// ---- The line filter against the plain reading: each line alone ----

// Every line LineWalker gives, matched alone, kept or dropped.
Text PlainLineFilter(TextView text, TextView pattern, bool keep_matching) {
  const Regex regex(pattern);
  Text out;
  LineWalker walker(text);
  for (TextView line; walker.Next(line);) {
    if (regex.Matches(line) == keep_matching) out.append(line).append(kLineBreak);
  }
  return out;
}

// The filter given `text` in pieces cut behind CR LF pairs chosen at random.
Text FilterInPieces(TextView text, TextView pattern, bool keep_matching, std::mt19937& rng) {
  PatternLineFilter filter(pattern, keep_matching);
  Text out;
  std::size_t start = 0;
  for (std::size_t at = text.find(kLineBreak); at != TextView::npos; at = text.find(kLineBreak, at + 2)) {
    if (rng() % 3 != 0) continue;
    out += filter.Take(text.substr(start, at + 2 - start));
    start = at + 2;
  }
  out += filter.Take(text.substr(start));
  out += filter.Finish();
  return out;
}

// Patterns with a plain start (searched for first) and without one; texts
// with lone CRs and LFs, which add empty lines at the end, and lines that
// hold the start without a match.
TEST(PatternLineFilter, MatchesThePlainReadingWholeAndInPieces) {
  std::mt19937 rng(20261220);
  constexpr TextView kAlphabet = u"ab ab1\r\n\r\n\r\n\u00e9";
  const std::vector<TextView> patterns{u"ab",   u"ab1",  u"ab+",     u"a b", u"b\\d$",  u"^$",
                                       u"ab|1", u"ab1?", u"\u00e9a", u"x*",  u"(?<=b)1"};
  for (std::size_t p = 0; p < patterns.size(); ++p) {
    const TextView pattern = patterns[p];
    for (int round = 0; round < 300; ++round) {
      const Text text = testing::RandomText(rng, kAlphabet, 80);
      for (bool keep : {true, false}) {
        const Text expected = PlainLineFilter(text, pattern, keep);
        const PatternOutcome whole =
            keep ? ExtractLinesMatching(text, pattern) : RemoveLinesMatching(text, pattern);
        ASSERT_EQ(whole.text, expected) << "pattern " << p << " round " << round;
        ASSERT_EQ(FilterInPieces(text, pattern, keep, rng), expected)
            << "in pieces, pattern " << p << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace molvek
