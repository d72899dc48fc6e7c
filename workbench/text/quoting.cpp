#include "workbench/text/quoting.h"

#include "workbench/text/lines.h"

namespace molvek {
namespace {

constexpr char16_t kBlank = u' ';

TextView TrimLeadingBlanks(TextView s) {
  const std::size_t first = s.find_first_not_of(kBlank);
  return first == TextView::npos ? TextView() : s.substr(first);
}

TextView TrimTrailingBlanks(TextView s) {
  const std::size_t last = s.find_last_not_of(kBlank);
  return last == TextView::npos ? TextView() : s.substr(0, last + 1);
}

// Appends the line as a literal: the quote, the line with each quote doubled
// exactly once, the quote.
void AppendLiteral(Text& out, TextView line, char16_t quote, TextView doubled) {
  out.push_back(quote);
  for (std::size_t at = 0;;) {
    const std::size_t q = line.find(quote, at);
    if (q == TextView::npos) {
      out.append(line.substr(at));
      break;
    }
    out.append(line.substr(at, q - at));
    out.append(doubled);
    at = q + 1;
  }
  out.push_back(quote);
}

// An upper bound of the result's length, so that it is allocated once.
std::size_t ResultCapacity(TextView text, char16_t quote, std::size_t doubled, std::size_t joint,
                           std::size_t end) {
  std::size_t quotes = 0;
  for (char16_t c : text) quotes += (c == quote);
  const std::size_t literals = static_cast<std::size_t>(CountCR(text)) + 1;
  return text.size() + quotes * doubled + literals * (2 + joint) + end;
}

}  // namespace

Text FixedWidth(TextView value, std::size_t width) {
  Text field(value.substr(0, width));
  field.resize(width, kBlank);
  return field;
}

QuoteTables StartUpQuoteTables() {
  QuoteTables t;
  t.quote_char = {u'"', u'\''};
  t.doubled_quote = {Text(2, t.quote_char[0]), Text(2, t.quote_char[1])};
  t.break_literal = {Text(u"chr(13)+chr(10)"), Text(u"#13#10")};
  t.continuation_break = {FixedWidth(u"", 2), FixedWidth(kLineBreak, 2)};
  t.statement_end = {FixedWidth(u"", 1), FixedWidth(u";", 1)};
  return t;
}

Text ConcatParagraph(TextView text, const QuoteTables& tables, QuotingStyle style, bool trim) {
  const auto s = static_cast<std::size_t>(style);
  const char16_t quote = tables.quote_char[s];
  const TextView doubled = tables.doubled_quote[s];
  Text joint = u"+";
  joint += tables.break_literal[s];
  joint += u"+";
  joint += tables.continuation_break[s];

  // Trimming the end of what is left after each line only ever touches the
  // end of the text, so it is done once here.
  TextView rest = trim ? TrimTrailingBlanks(TrimLeadingBlanks(text)) : text;

  Text out;
  out.reserve(ResultCapacity(rest, quote, doubled.size(), joint.size(), tables.statement_end[s].size()));
  for (bool first = true;; first = false) {
    const std::size_t br = FindLineBreak(rest, 0);
    const TextView line = rest.substr(0, br);
    if (br != TextView::npos) {
      rest.remove_prefix(br + kLineBreak.size());
      if (trim) rest = TrimLeadingBlanks(rest);
    }
    if (!first) out += joint;
    AppendLiteral(out, line, quote, doubled);
    if (br == TextView::npos || rest.empty()) break;
  }
  out += tables.statement_end[s];
  return out;
}

}  // namespace molvek
