/*
 * Checks how a text of several lines is spelled as one string expression in two notations, Basic
 * and Pascal. Each line is put in quotes, the quotes inside it are doubled, and the line breaks
 * between become literals joined with plus signs. A table pins exact results, and DirectConcat
 * works them out again in plain steps for random texts. WriteConcatParagraph, which delivers its
 * result in pieces, is compared with the whole string from ConcatParagraph. The marks come from
 * StartUpQuoteTables, whose arrays hold the Basic value at 0 and the Pascal value at 1.
 */
#include "workbench/text/quoting.h"

#include "tests/text/random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace molvek {
namespace {

constexpr auto kBasic = QuotingStyle::kBasic;
constexpr auto kPascal = QuotingStyle::kPascal;

TEST(QuoteTables, HoldTheStartUpValuesWithTheirFixedWidths) {
  const QuoteTables t = StartUpQuoteTables();
  EXPECT_EQ(t.quote_char[0], u'"');
  EXPECT_EQ(t.quote_char[1], u'\'');
  EXPECT_EQ(t.doubled_quote[0], u"\"\"");
  EXPECT_EQ(t.doubled_quote[1], u"''");
  EXPECT_EQ(t.break_literal[0], u"chr(13)+chr(10)");
  EXPECT_EQ(t.break_literal[1], u"#13#10");
  // Basic continues on the same line after two blanks, while Pascal starts a new line behind the
  // plus sign.
  EXPECT_EQ(t.continuation_break[0], u"  ");
  EXPECT_EQ(t.continuation_break[1], u"\r\n");
  EXPECT_EQ(t.statement_end[0], u" ");
  EXPECT_EQ(t.statement_end[1], u";");
  // A text longer than the width is cut off at its end.
  EXPECT_EQ(FixedWidth(u"abc", 2), u"ab");
}

// The result includes the statement end, a blank for Basic and a semicolon for Pascal. The name
// serves unchanged as the test's name, so it may hold only letters, digits and underscores.
struct ConcatCase {
  const char* name;
  Text text;
  QuotingStyle style;
  bool trim;
  Text result;
};
void PrintTo(const ConcatCase& c, std::ostream* os) { *os << c.name; }

class ConcatTable : public ::testing::TestWithParam<ConcatCase> {};

TEST_P(ConcatTable, SpellsTheTextAsOneExpression) {
  const ConcatCase& c = GetParam();
  EXPECT_EQ(ConcatParagraph(c.text, StartUpQuoteTables(), c.style, c.trim), c.result);
}

// The trim rows show that the text is trimmed as a whole and then again behind each break, not
// line by line: "  a  " followed by "  b  " gives 'a  ' and 'b'. The blanks before a break stay,
// and tabs are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConcatTable,
    ::testing::Values(
        ConcatCase{"basic_two_lines", u"a\r\nb", kBasic, false, u"\"a\"+chr(13)+chr(10)+  \"b\" "},
        ConcatCase{"pascal_two_lines", u"a\r\nb", kPascal, false, u"'a'+#13#10+\r\n'b';"},
        ConcatCase{"basic_empty", u"", kBasic, false, u"\"\" "},
        ConcatCase{"pascal_empty", u"", kPascal, false, u"'';"},
        ConcatCase{"basic_doubles_double_quotes", u"say \"hi\"", kBasic, false, u"\"say \"\"hi\"\"\" "},
        ConcatCase{"pascal_keeps_double_quotes", u"say \"hi\"", kPascal, false, u"'say \"hi\"';"},
        ConcatCase{"pascal_doubles_apostrophes", u"it's", kPascal, false, u"'it''s';"},
        ConcatCase{"basic_keeps_apostrophes", u"it's", kBasic, false, u"\"it's\" "},
        ConcatCase{"only_quotes", u"''", kPascal, false, u"'''''';"},
        ConcatCase{"final_break_adds_no_literal", u"a\r\n", kPascal, false, u"'a';"},
        ConcatCase{"empty_line_between", u"a\r\n\r\nb", kPascal, false, u"'a'+#13#10+\r\n''+#13#10+\r\n'b';"},
        ConcatCase{"empty_lines_before_the_end", u"a\r\n\r\n", kPascal, false, u"'a'+#13#10+\r\n'';"},
        ConcatCase{"leading_break", u"\r\na", kPascal, false, u"''+#13#10+\r\n'a';"},
        ConcatCase{"trim_on", u"  a  \r\n  b  ", kPascal, true, u"'a  '+#13#10+\r\n'b';"},
        ConcatCase{"trim_off", u"  a  \r\n  b  ", kPascal, false, u"'  a  '+#13#10+\r\n'  b  ';"},
        ConcatCase{"trim_blank_line", u"a\r\n   \r\nb", kPascal, true, u"'a'+#13#10+\r\n''+#13#10+\r\n'b';"},
        ConcatCase{"trim_trailing_blank_line_goes", u"a\r\n   ", kPascal, true, u"'a';"},
        ConcatCase{"trim_only_blanks", u"   ", kBasic, true, u"\"\" "},
        ConcatCase{"trim_keeps_tabs", u"\ta\t", kPascal, true, u"'\ta\t';"},
        ConcatCase{"lone_cr_and_lf_copied", u"a\rb\nc", kPascal, false, u"'a\rb\nc';"}),
    [](const auto& info) { return std::string(info.param.name); });

// The steps written out directly: the rest trimmed at both ends after each
// line, each quote doubled by a search that goes on behind the inserted pair.
Text DirectConcat(Text t, const QuoteTables& tables, QuotingStyle style, bool trim) {
  // The style's value is the index into the tables, so the order of the enumerators has to match
  // that of the arrays.
  const auto s = static_cast<std::size_t>(style);
  auto trim_blanks = [](Text& x) {
    while (!x.empty() && x.front() == u' ') x.erase(0, 1);
    while (!x.empty() && x.back() == u' ') x.pop_back();
  };
  if (trim) trim_blanks(t);
  Text rest = t;
  Text out;
  while (true) {
    Text line;
    // Only the pair CR LF ends a line; a lone CR or LF is copied into the literal.
    const std::size_t br = rest.find(u"\r\n");
    if (br != Text::npos) {
      line = rest.substr(0, br);
      rest = rest.substr(br + 2);
      // Trimming the rest here also removes a final line of blanks: "a", a break and three blanks
      // leave nothing, so the loop ends with 'a' alone.
      if (trim) trim_blanks(rest);
    } else {
      line = rest;
    }
    // Even an empty first line leaves its two quotes in out, so this test is false for the first
    // line only.
    if (!out.empty()) out += u"+" + tables.break_literal[s] + u"+" + tables.continuation_break[s];
    // The search goes on behind the doubled pair. One unit further on it would find the second
    // quote of the pair again and never end.
    for (std::size_t at = line.find(tables.quote_char[s]); at != Text::npos;
         at = line.find(tables.quote_char[s], at + tables.doubled_quote[s].size())) {
      line.replace(at, 1, tables.doubled_quote[s]);
    }
    out += tables.quote_char[s] + line + tables.quote_char[s];
    // A final break adds no empty literal, as nothing is left behind it. With two breaks after the
    // a, the first leaves one in rest, which gives one empty literal before the end.
    if (br == Text::npos || rest.empty()) break;
  }
  return out + tables.statement_end[s];
}

TEST(Concat, AgreesWithTheStepsOnRandomTexts) {
  const QuoteTables tables = StartUpQuoteTables();
  std::mt19937 rng(99);
  for (int round = 0; round < 20000; ++round) {
    // Mostly short texts, every tenth one long enough for the scan's 8-unit steps.
    const Text text = testing::RandomText(rng, testing::kTrickyCharacters, round % 10 == 0 ? 120 : 14);
    for (QuotingStyle style : {kBasic, kPascal}) {
      for (bool trim : {false, true}) {
        ASSERT_EQ(ConcatParagraph(text, tables, style, trim), DirectConcat(text, tables, style, trim))
            << "round " << round << " style " << static_cast<int>(style) << " trim " << trim;
      }
    }
  }
}

// Written in pieces, the result is the whole one: on texts long enough for
// several pieces (many short lines, a line longer than a piece, quotes and
// blanks to trim around the cuts) and on the random ones.
TEST(Concat, WrittenInPiecesIsTheWholeResult) {
  const QuoteTables tables = StartUpQuoteTables();
  std::mt19937 rng(7);
  std::vector<Text> texts = {Text(), u"a", u"a\r\n", u"  'a'\r\n  b  \r\n"};
  Text many;
  // A third of the lines have blanks in front and quotes inside, so cuts between pieces can fall
  // near places where the text is trimmed or gets longer. The 30,000 lines make 200,000 units.
  for (int i = 0; i < 30000; ++i) many += (i % 3 == 0 ? u"  q'x'\r\n" : u"line\r\n");
  texts.push_back(many);
  texts.push_back(Text(100000, u'y') + u"\r\n\"z\"" + many);
  for (int round = 0; round < 200; ++round)
    texts.push_back(testing::RandomText(rng, testing::kTrickyCharacters, 60));
  for (const Text& text : texts) {
    for (QuotingStyle style : {kBasic, kPascal}) {
      for (bool trim : {false, true}) {
        Text written;
        int pieces = 0;
        // The piece is copied as soon as it arrives, so the view need not outlive the call.
        WriteConcatParagraph(text, tables, style, trim, [&](TextView piece) {
          written += piece;
          ++pieces;
        });
        const Text whole = ConcatParagraph(text, tables, style, trim);
        ASSERT_EQ(written, whole) << "size " << text.size() << " style " << static_cast<int>(style) << " trim "
                                  << trim;
        // Without this check a writer that delivered everything in one piece would pass the
        // comparison above.
        if (whole.size() > 200000) {
          EXPECT_GT(pieces, 2) << "a big result comes in pieces";
        }
      }
    }
  }
}

TEST(Concat, HasNoSixteenBitLimitOnALine) {
  // A line of 40,000 characters whose quotes stand beyond 32,765.
  const Text line = Text(40000, u'x') + u"'y'";
  // The quotes stand at 40,000 and 40,002, beyond what a signed 16-bit position can hold. The z
  // behind the break shows that the end of the long line is found too.
  const Text result = ConcatParagraph(line + u"\r\nz", StartUpQuoteTables(), kPascal, false);
  EXPECT_EQ(result, u"'" + Text(40000, u'x') + u"''y'''+#13#10+\r\n'z';");
}

}  // namespace
}  // namespace molvek
