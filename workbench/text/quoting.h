// The concat button: a paragraph turned into one quoted string expression
// for Basic or Pascal source code.
//
// Each line becomes a literal in the style's quote character, with that
// quote doubled inside; the literals are joined by "+", the source-code
// line break, "+" and a continuation; the statement end closes the whole.
//
//   Basic:  a CR LF b  ->  "a"+chr(13)+chr(10)+  "b"  (and one blank)
//   Pascal: a CR LF b  ->  'a'+#13#10+ CR LF 'b';
#pragma once

#include "workbench/text/text.h"

#include <array>
#include <cstddef>
#include <functional>

namespace molvek {

// Index of the quoting tables: 0 Basic, 1 Pascal.
enum class QuotingStyle : int { kBasic = 0, kPascal = 1 };

// The quoting tables, one entry per style. The window fills them once at
// start-up (`StartUpQuoteTables`) and never changes them.
struct QuoteTables {
  std::array<char16_t, 2> quote_char{};    // opens and closes each literal
  std::array<Text, 2> doubled_quote;       // a quote character inside a line
  std::array<Text, 2> break_literal;       // the source code of a line break
  std::array<Text, 2> continuation_break;  // after "+" at the end of each literal (2 characters)
  std::array<Text, 2> statement_end;       // ends the expression (1 character)
};

// `value` in a field of fixed width: cut to `width`, or padded with blanks.
// The Basic continuation and statement end are such fields given the empty
// text, so they hold two blanks and one blank: FixedWidth(u"", 2) == u"  ".
[[nodiscard]] Text FixedWidth(TextView value, std::size_t width);

// The tables as the window sets them at start-up: quote characters " and ',
// the quotes doubled, "chr(13)+chr(10)" and "#13#10", continuations of two
// blanks and CR LF, statement ends of one blank and ";".
[[nodiscard]] QuoteTables StartUpQuoteTables();

// The text as one string expression in `style`. With `trim`, the blanks at
// the start and end of the text go, and those at the start of each later
// line; blanks before a line break stay. A final line break adds no empty
// literal; the empty text gives one empty literal.
[[nodiscard]] Text ConcatParagraph(TextView text, const QuoteTables& tables, QuotingStyle style, bool trim);
// The same result given to `write` in pieces of about 64 K units, in order
// (a line longer than that in one piece), so that it is never held whole.
void WriteConcatParagraph(TextView text, const QuoteTables& tables, QuotingStyle style, bool trim,
                          const std::function<void(TextView)>& write);

}  // namespace molvek
