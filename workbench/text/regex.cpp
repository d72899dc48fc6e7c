#include "workbench/text/regex.h"

#include "workbench/text/fragment_search.h"
#include "workbench/text/lines.h"
#include "workbench/text/utf16.h"
#include "workbench/text/work.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <string>

namespace molvek {
namespace {

// How far one match may go: the number of steps and the nesting of
// backtracking points. A sane pattern on a long line stays far below both; a
// pattern that backtracks without end reaches them in well under a second.
constexpr std::uint32_t kMatchLimit = 10'000'000;
constexpr std::uint32_t kDepthLimit = 1'000'000;

PCRE2_SPTR16 Units(TextView text) { return reinterpret_cast<PCRE2_SPTR16>(text.data()); }

Text Ascii(const std::string& text) { return Text(text.begin(), text.end()); }

// PCRE2's own words for an error code.
Text Reason(int code) {
  PCRE2_UCHAR16 buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  if (length < 0) return u"error " + Ascii(std::to_string(code));
  return Text(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(length));
}

[[noreturn]] void ThrowMatchFailure(int code) {
  if (code == PCRE2_ERROR_MATCHLIMIT || code == PCRE2_ERROR_DEPTHLIMIT || code == PCRE2_ERROR_HEAPLIMIT ||
      code == PCRE2_ERROR_JIT_STACKLIMIT) {
    throw RegexError(u"The pattern was stopped: it backtracks too much (" + Reason(code) + u")");
  }
  throw RegexError(u"The pattern could not be matched: " + Reason(code));
}

// Codes pcre2_substitute gives for a replacement it can't read ("$9" with
// fewer groups, "${1" without its brace, ...), as against a failed match.
bool IsReplacementFault(int code) {
  switch (code) {
    case PCRE2_ERROR_BADREPLACEMENT:
    case PCRE2_ERROR_NOSUBSTRING:
    case PCRE2_ERROR_UNSET:
    case PCRE2_ERROR_BADREPESCAPE:
    case PCRE2_ERROR_REPMISSINGBRACE:
    case PCRE2_ERROR_BADSUBSTITUTION:
    case PCRE2_ERROR_BADSUBSPATTERN: return true;
    default: return false;
  }
}

}  // namespace

RegexError::RegexError(Text message) : std::runtime_error("regular expression"), message_(std::move(message)) {}

struct Regex::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_context* limits = nullptr;
  pcre2_match_data* data = nullptr;
  // The text and start of the match FindNonEmpty found last, while `data` still holds it.
  const char16_t* found_in = nullptr;
  std::size_t found_size = 0;
  std::size_t found_start = 0;
  ~Compiled() {
    pcre2_match_data_free(data);
    pcre2_match_context_free(limits);
    pcre2_code_free(code);
  }
};

Regex::Regex(TextView pattern, bool ignore_case) : compiled_(std::make_unique<Compiled>()) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_CRLF);
  int code = 0;
  PCRE2_SIZE offset = 0;
  const std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (ignore_case ? PCRE2_CASELESS : 0);
  compiled_->code = pcre2_compile(Units(pattern), pattern.size(), options, &code, &offset, context);
  pcre2_compile_context_free(context);
  if (compiled_->code == nullptr) {
    throw RegexError(u"Bad pattern at position " + Ascii(std::to_string(offset + 1)) + u": " + Reason(code));
  }
  // Compiled to machine code where PCRE2 can; it honours the match limit
  // too. Where it can't, the interpreter matches.
  pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE);
  compiled_->limits = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(compiled_->limits, kMatchLimit);
  pcre2_set_depth_limit(compiled_->limits, kDepthLimit);
  compiled_->data = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::optional<RegexMatch> Regex::Find(TextView text, std::size_t from) const {
  compiled_->found_in = nullptr;
  const int found =
      pcre2_match(compiled_->code, Units(text), text.size(), from, 0, compiled_->data, compiled_->limits);
  if (found == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (found < 0) ThrowMatchFailure(found);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(compiled_->data);
  const std::uint32_t pairs = pcre2_get_ovector_count(compiled_->data);
  RegexMatch match;
  match.groups.reserve(pairs);
  for (std::uint32_t i = 0; i < pairs; ++i) {
    const PCRE2_SIZE start = ovector[2 * i];
    if (start == PCRE2_UNSET) {
      match.groups.emplace_back();
    } else {
      match.groups.push_back(RegexSpan{start, ovector[2 * i + 1] - start});
    }
  }
  return match;
}

std::optional<RegexSpan> Regex::FindNonEmpty(TextView text, std::size_t from) const {
  Compiled& c = *compiled_;
  c.found_in = nullptr;
  const int found = pcre2_match(c.code, Units(text), text.size(), from, PCRE2_NOTEMPTY, c.data, c.limits);
  if (found == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (found < 0) ThrowMatchFailure(found);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(c.data);
  c.found_in = text.data();
  c.found_size = text.size();
  c.found_start = ovector[0];
  return RegexSpan{ovector[0], ovector[1] - ovector[0]};
}

namespace {

// pcre2_substitute into a buffer of `room` units, once more with the room it
// asks for when that was too small; the number of replacements in `count`.
template <typename Compiled>
Text Substitute(const Compiled& compiled, TextView text, std::size_t start, std::uint32_t options,
                TextView replacement, std::size_t room, std::int64_t* count) {
  Text out(room, u'\0');
  for (;;) {
    PCRE2_SIZE length = out.size();
    const int replaced = pcre2_substitute(compiled.code, Units(text), text.size(), start,
                                          options | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, compiled.data,
                                          compiled.limits, Units(replacement), replacement.size(),
                                          reinterpret_cast<PCRE2_UCHAR16*>(out.data()), &length);
    if (replaced == PCRE2_ERROR_NOMEMORY) {
      out.assign(length, u'\0');
      continue;
    }
    if (replaced < 0) {
      if (IsReplacementFault(replaced)) throw RegexError(u"Bad replacement: " + Reason(replaced));
      ThrowMatchFailure(replaced);
    }
    if (count != nullptr) *count = replaced;
    out.resize(length);
    return out;
  }
}

}  // namespace

// The match FindNonEmpty just found there, as the match data holds it; any
// other is matched again, anchored where the match starts: the same match,
// since PCRE2 takes the same first choice at the same place. (An anchored
// match is not PCRE2's JIT's, and checks the UTF of the text from the start
// on, a pass over the text for each match of a Replace all.)
Text Regex::Expand(TextView text, std::size_t match_start, TextView replacement) const {
  Compiled& c = *compiled_;
  const bool found_here = c.found_in == text.data() && c.found_size == text.size() && c.found_start == match_start;
  c.found_in = nullptr;
  const std::uint32_t how = found_here ? PCRE2_SUBSTITUTE_MATCHED : PCRE2_ANCHORED | PCRE2_NOTEMPTY;
  return Substitute(c, text, match_start, how | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY, replacement,
                    replacement.size() + 16, nullptr);
}

bool Regex::Matches(TextView text) const {
  compiled_->found_in = nullptr;
  const int found =
      pcre2_match(compiled_->code, Units(text), text.size(), 0, 0, compiled_->data, compiled_->limits);
  if (found == PCRE2_ERROR_NOMATCH) return false;
  if (found < 0) ThrowMatchFailure(found);
  return true;
}

// Asked first with room for the text itself; when that is too small, PCRE2
// says how much it needs and the second call has it.
Text Regex::ReplaceAll(TextView text, TextView replacement, std::int64_t* count) const {
  compiled_->found_in = nullptr;
  return Substitute(*compiled_, text, 0, PCRE2_SUBSTITUTE_GLOBAL, replacement,
                    text.size() + replacement.size() + 1, count);
}

bool RegexAvailable() { return true; }

namespace {

// Characters that stand for themselves wherever they are in a pattern.
bool IsPlain(char16_t c) {
  if (c >= u'a' && c <= u'z') return true;
  if (c >= u'A' && c <= u'Z') return true;
  if (c >= u'0' && c <= u'9') return true;
  if (c >= 0x80) return !IsHighSurrogate(c) && !IsLowSurrogate(c);
  return TextView(u" !\"%&',-/:;<=>@_~").find(c) != TextView::npos;
}

bool IsQuantifier(char16_t c) { return c == u'*' || c == u'+' || c == u'?' || c == u'{'; }

// The plain characters a pattern starts with, which every match then starts
// with; empty when there is an alternative anywhere (its other branches
// need not start so) or no such character. A quantifier after the run takes
// its last character, which then need not be there.
Text RequiredPrefix(TextView pattern) {
  if (pattern.find(u'|') != TextView::npos) return {};
  std::size_t n = 0;
  while (n < pattern.size() && IsPlain(pattern[n])) ++n;
  if (n < pattern.size() && IsQuantifier(pattern[n]) && n > 0) --n;
  return Text(pattern.substr(0, n));
}

// The CRs of a text and, of them, those followed by an LF, in one
// branch-free pass that the compiler vectorises.
struct BreakCounts {
  std::int64_t crs = 0;
  std::int64_t pairs = 0;
};
BreakCounts CountBreaks(TextView text) {
  if (text.empty()) return {};
  const char16_t* p = text.data();
  const std::size_t last = text.size() - 1;
  BreakCounts counts;
  // Sums in 16-bit lanes over blocks that can't overflow them.
  constexpr std::size_t kBlock = 32768;
  for (std::size_t from = 0; from < last; from += kBlock) {
    const std::size_t to = std::min(last, from + kBlock);
    std::uint16_t crs = 0;
    std::uint16_t pairs = 0;
    for (std::size_t i = from; i < to; ++i) {
      const auto cr = static_cast<std::uint16_t>(p[i] == kCR);
      crs = static_cast<std::uint16_t>(crs + cr);
      pairs = static_cast<std::uint16_t>(pairs + (cr & static_cast<std::uint16_t>(p[i + 1] == kLF)));
    }
    counts.crs += crs;
    counts.pairs += pairs;
  }
  counts.crs += p[last] == kCR;
  return counts;
}

// The start of the line that holds `at`, a line starting at `from` or later.
std::size_t LineStart(TextView body, std::size_t from, std::size_t at) {
  for (std::size_t i = at; i >= from + 2; --i) {
    if (body[i - 1] == kLF && body[i - 2] == kCR) return i;
  }
  return from;
}

}  // namespace

struct PatternLineFilter::State {
  Regex regex;
  bool keep_matching;
  Text prefix;
  FragmentFinder prefix_finder;
  bool plain;  // the pattern is its prefix: a line that holds it matches
  // What the pieces so far hold, for the lines of the end (CountLinesGiven).
  std::int64_t crs = 0;
  std::int64_t line_breaks = 0;
  std::int64_t after_last_cr = 0;
  bool empty = true;
  Text rest;  // what follows the last CR LF

  State(TextView pattern, bool keep)
      : regex(pattern),
        keep_matching(keep),
        prefix(RequiredPrefix(pattern)),
        prefix_finder(prefix),
        plain(!prefix.empty() && prefix.size() == pattern.size()) {}

  bool Kept(TextView line) const { return regex.Matches(line) == keep_matching; }

  // The lines of body[from, to) (whole lines, each followed by CR LF in
  // `body`), one by one.
  void EachLine(TextView body, std::size_t from, std::size_t to, Text& out) const {
    while (from < to) {
      const std::size_t end = FindLineBreak(body, from);
      const TextView line = body.substr(from, end - from);
      if (Kept(line)) out.append(body.substr(from, end + 2 - from));
      from = end + 2;
    }
  }

  // The same, skipping the lines without the prefix: they match nothing.
  void LinesWithPrefix(TextView body, Text& out) const {
    const TextView searched = body;
    std::size_t from = 0;       // the first line not yet decided
    std::size_t kept_from = 0;  // lines kept without a match, not yet written
    while (from < body.size()) {
      const std::size_t at = prefix_finder.Find(searched, from);
      if (at == kNotFound) break;
      const std::size_t start = LineStart(body, from, at);
      const std::size_t end = FindLineBreak(body, at);
      const bool matched = plain || regex.Matches(body.substr(start, end - start));
      if (keep_matching && matched) out.append(body.substr(start, end + 2 - start));
      if (!keep_matching && matched) {
        out.append(body.substr(kept_from, start - kept_from));
        kept_from = end + 2;
      }
      from = end + 2;
    }
    if (!keep_matching) out.append(body.substr(kept_from));
  }
};

PatternLineFilter::PatternLineFilter(TextView pattern, bool keep_matching)
    : state_(std::make_unique<State>(pattern, keep_matching)) {}
PatternLineFilter::~PatternLineFilter() = default;

Text PatternLineFilter::Take(TextView piece) {
  State& s = *state_;
  if (piece.empty()) return {};
  const BreakCounts counts = CountBreaks(piece);
  const std::int64_t crs = counts.crs;
  s.crs += crs;
  s.after_last_cr = crs == 0 ? s.after_last_cr + static_cast<std::int64_t>(piece.size())
                             : static_cast<std::int64_t>(piece.size() - piece.rfind(kCR) - 1);
  s.empty = false;
  const std::size_t last_break = piece.rfind(kLineBreak);
  const std::size_t body_end = last_break == TextView::npos ? 0 : last_break + 2;
  const TextView body = piece.substr(0, body_end);
  s.line_breaks += counts.pairs;  // a pair is never cut: the piece ends with one or is the last
  s.rest.assign(piece.substr(body_end));
  Text out;
  if (s.prefix.empty()) {
    s.EachLine(body, 0, body.size(), out);
  } else {
    s.LinesWithPrefix(body, out);
  }
  return out;
}

Text PatternLineFilter::Finish() {
  State& s = *state_;
  // The lines after the pieces between CR LF pairs: the last piece, when the
  // line count reaches it, then the empty lines that lone CRs add.
  const std::int64_t lines = CountLinesGiven(s.crs, s.empty, s.after_last_cr) - s.line_breaks;
  Text out;
  for (std::int64_t i = 0; i < lines; ++i) {
    const TextView line = i == 0 ? TextView(s.rest) : TextView();
    if (s.Kept(line)) out.append(line).append(kLineBreak);
  }
  return out;
}

namespace {

// The lines for which the filter says yes, or the message of the pattern's failure.
PatternOutcome KeepLines(TextView text, TextView pattern, bool keep_matching) {
  PatternOutcome outcome;
  try {
    PatternLineFilter filter(pattern, keep_matching);
    const Work& work = Work::Current();
    const auto total = static_cast<std::int64_t>(text.size());
    // In pieces cut just behind a CR LF, so that a cancel is seen between them.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.size();
      if (end - start > kPiece) {
        const std::size_t pair = text.find(kLineBreak, start + kPiece);
        if (pair != TextView::npos) end = pair + kLineBreak.size();
      }
      outcome.text += filter.Take(text.substr(start, end - start));
      start = end;
      work.Check(static_cast<std::int64_t>(start), total);
    }
    outcome.text += filter.Finish();
    work.Progress(total, total);
  } catch (const RegexError& error) {
    outcome = PatternOutcome{.text = {}, .error = error.Message()};
  }
  return outcome;
}

}  // namespace

PatternOutcome ExtractLinesMatching(TextView text, TextView pattern) { return KeepLines(text, pattern, true); }

PatternOutcome RemoveLinesMatching(TextView text, TextView pattern) { return KeepLines(text, pattern, false); }

PatternOutcome ReplaceAllMatches(TextView text, TextView pattern, TextView replacement) {
  try {
    PatternOutcome outcome;
    outcome.text = Regex(pattern).ReplaceAll(text, replacement, &outcome.count);
    return outcome;
  } catch (const RegexError& error) {
    return PatternOutcome{.text = {}, .error = error.Message()};
  }
}

std::optional<RegexSpan> FindNextMatch(TextView text, TextView pattern, std::size_t from, bool ignore_case) {
  const Regex regex(pattern, ignore_case);
  auto match = from <= text.size() ? regex.Find(text, from) : std::nullopt;
  if (!match && from > 0) match = regex.Find(text, 0);
  if (!match) return std::nullopt;
  return match->groups[0];
}

}  // namespace molvek
