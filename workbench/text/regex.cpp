#include "workbench/text/regex.h"

#include "workbench/text/lines.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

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
  const int found = pcre2_match(compiled_->code, Units(text), text.size(), from, PCRE2_NOTEMPTY, compiled_->data,
                                compiled_->limits);
  if (found == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (found < 0) ThrowMatchFailure(found);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(compiled_->data);
  return RegexSpan{ovector[0], ovector[1] - ovector[0]};
}

Text Regex::Expand(TextView text, std::size_t match_start, TextView replacement) const {
  // Matched again, anchored where the match starts: the same match, since
  // PCRE2 takes the same first choice at the same place.
  constexpr std::uint32_t kOptions =
      PCRE2_ANCHORED | PCRE2_NOTEMPTY | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  Text out(replacement.size() + 16, u'\0');
  for (;;) {
    PCRE2_SIZE length = out.size();
    const int replaced =
        pcre2_substitute(compiled_->code, Units(text), text.size(), match_start, kOptions, compiled_->data,
                         compiled_->limits, Units(replacement), replacement.size(),
                         reinterpret_cast<PCRE2_UCHAR16*>(out.data()), &length);
    if (replaced == PCRE2_ERROR_NOMEMORY) {
      out.assign(length, u'\0');
      continue;
    }
    if (replaced < 0) {
      if (IsReplacementFault(replaced)) throw RegexError(u"Bad replacement: " + Reason(replaced));
      ThrowMatchFailure(replaced);
    }
    out.resize(length);
    return out;
  }
}

bool Regex::Matches(TextView text) const {
  const int found =
      pcre2_match(compiled_->code, Units(text), text.size(), 0, 0, compiled_->data, compiled_->limits);
  if (found == PCRE2_ERROR_NOMATCH) return false;
  if (found < 0) ThrowMatchFailure(found);
  return true;
}

Text Regex::ReplaceAll(TextView text, TextView replacement, std::int64_t* count) const {
  // Asked first with room for the text itself; when that is too small, PCRE2
  // says how much it needs and the second call has it.
  Text out(text.size() + replacement.size() + 1, u'\0');
  constexpr std::uint32_t kOptions = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  for (;;) {
    PCRE2_SIZE length = out.size();
    const int replaced = pcre2_substitute(compiled_->code, Units(text), text.size(), 0, kOptions, compiled_->data,
                                          compiled_->limits, Units(replacement), replacement.size(),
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

bool RegexAvailable() { return true; }

namespace {

// The lines for which `keep` says yes, each followed by CR LF, or the message
// of the pattern's failure.
template <typename Keep>
PatternOutcome KeepLines(TextView text, TextView pattern, Keep keep) {
  PatternOutcome outcome;
  try {
    const Regex regex(pattern);
    LineWalker walker(text);
    for (TextView line; walker.Next(line);) {
      if (!keep(regex.Matches(line))) continue;
      outcome.text.append(line);
      outcome.text.append(kLineBreak);
    }
  } catch (const RegexError& error) {
    outcome = PatternOutcome{.text = {}, .error = error.Message()};
  }
  return outcome;
}

}  // namespace

PatternOutcome ExtractLinesMatching(TextView text, TextView pattern) {
  return KeepLines(text, pattern, [](bool matched) { return matched; });
}

PatternOutcome RemoveLinesMatching(TextView text, TextView pattern) {
  return KeepLines(text, pattern, [](bool matched) { return !matched; });
}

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
