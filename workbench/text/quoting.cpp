#include "workbench/text/quoting.h"

#include "workbench/text/blanks.h"
#include "workbench/text/lines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

// Index of the first `a` or `b` at or after `from`, or the text's size.
std::size_t FindEither(TextView text, std::size_t from, char16_t a, char16_t b) {
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a));
  const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)));
    if (hits != 0) return i + (static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(hits))) >> 1);
  }
#endif
  for (; i < n; ++i) {
    if (text[i] == a || text[i] == b) return i;
  }
  return n;
}

// Appends the line that starts at `from` with each quote doubled exactly
// once, in one scan that also finds where the line ends. Gives the index of
// the CR LF that ends it, or npos when it runs to the end of the text.
std::size_t AppendLineDoublingQuotes(Text& out, TextView text, std::size_t from, char16_t quote,
                                     TextView doubled) {
  const std::size_t n = text.size();
  std::size_t copied = from;
  for (std::size_t i = FindEither(text, from, quote, kCR); i < n; i = FindEither(text, i + 1, quote, kCR)) {
    if (text[i] == quote) {
      out.append(text.substr(copied, i - copied));
      out.append(doubled);
      copied = i + 1;
    } else if (i + 1 < n && text[i + 1] == kLF) {
      out.append(text.substr(copied, i - copied));
      return i;
    }
  }
  out.append(text.substr(copied));
  return TextView::npos;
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

namespace {

// ConcatParagraph into `out`; `line_done(out)` after each line may give
// away what `out` holds so far and clear it.
template <typename LineDone>
void Concat(Text& out, TextView text, const QuoteTables& tables, QuotingStyle style, bool trim,
            LineDone line_done) {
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

  std::size_t from = 0;  // where the rest starts
  for (bool first = true;; first = false) {
    if (!first) out += joint;
    out.push_back(quote);
    const std::size_t br = AppendLineDoublingQuotes(out, rest, from, quote, doubled);
    out.push_back(quote);
    if (br == TextView::npos) break;
    line_done(out);
    from = br + kLineBreak.size();
    if (trim) from = std::min(rest.find_first_not_of(kBlank, from), rest.size());
    if (from == rest.size()) break;  // nothing left after the break
  }
  out += tables.statement_end[s];
}

}  // namespace

Text ConcatParagraph(TextView text, const QuoteTables& tables, QuotingStyle style, bool trim) {
  const auto s = static_cast<std::size_t>(style);
  const TextView rest = trim ? TrimTrailingBlanks(TrimLeadingBlanks(text)) : text;
  // The joint: "+", the break literal, "+", the continuation.
  const std::size_t joint = 2 + tables.break_literal[s].size() + tables.continuation_break[s].size();
  Text out;
  out.reserve(ResultCapacity(rest, tables.quote_char[s], tables.doubled_quote[s].size(), joint,
                             tables.statement_end[s].size()));
  Concat(out, text, tables, style, trim, [](Text&) {});
  return out;
}

void WriteConcatParagraph(TextView text, const QuoteTables& tables, QuotingStyle style, bool trim,
                          const std::function<void(TextView)>& write) {
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  Text out;
  out.reserve(2 * kPiece);
  Concat(out, text, tables, style, trim, [&](Text& so_far) {
    if (so_far.size() < kPiece) return;
    write(so_far);
    so_far.clear();
  });
  write(out);
}

}  // namespace molvek
