// Regular expressions on the panes' text, by PCRE2's 16-bit library: the
// positions and lengths are UTF-16 units, as the panes count them.
//
// A pattern is compiled as UTF (a surrogate pair is one character; a lone
// surrogate in the text never matches) with CR LF as its only line break, so
// a lone CR or LF is an ordinary character to ".", "^" and "$", as it is to
// the panes. Each match runs under PCRE2's match and depth limits: a pattern
// that backtracks without end stops with a message instead of holding the
// window.
//
//   ExtractLinesMatching(u"ab1\r\ncd\r\nx22", u"\\d+$").text == u"ab1\r\nx22\r\n"
//   ReplaceAllMatches(u"2026-12-20", u"(\\d+)-(\\d+)-(\\d+)", u"$3.$2.$1").text == u"20.12.2026"
//   ExtractLinesMatching(u"a", u"(a").error == u"Bad pattern at position 3: missing closing parenthesis"
#pragma once

#include "workbench/text/text.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace molvek {

// Why a pattern can't be used: it doesn't compile, or a match ran into the
// limits. `message` is what the user is shown.
class RegexError : public std::runtime_error {
 public:
  explicit RegexError(Text message);
  [[nodiscard]] const Text& Message() const { return message_; }

 private:
  Text message_;
};

// Where a match and its groups lie: group 0 is the whole match; a group that
// took no part has no span.
struct RegexSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  friend bool operator==(const RegexSpan&, const RegexSpan&) = default;
};
struct RegexMatch {
  std::vector<std::optional<RegexSpan>> groups;
};

// A compiled pattern. Construction throws RegexError for a bad pattern;
// `ignore_case` makes it match letters of either case.
class Regex {
 public:
  explicit Regex(TextView pattern, bool ignore_case = false);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // The first match that starts at or after `from`, or none. Throws
  // RegexError when the match runs into the limits.
  [[nodiscard]] std::optional<RegexMatch> Find(TextView text, std::size_t from = 0) const;
  // The first match of at least one character that starts at or after
  // `from`, as a span, or none. Throws RegexError at the limits.
  [[nodiscard]] std::optional<RegexSpan> FindNonEmpty(TextView text, std::size_t from) const;
  // What `replacement` gives for the match FindNonEmpty finds at
  // `match_start` ("$1" its group 1, as in ReplaceAll). Throws RegexError
  // for a bad replacement or at the limits.
  [[nodiscard]] Text Expand(TextView text, std::size_t match_start, TextView replacement) const;
  // True when `text` holds a match.
  [[nodiscard]] bool Matches(TextView text) const;
  // `text` with every match replaced: "$1" or "${1}" is group 1, "$$" a
  // dollar sign. Throws RegexError for a bad replacement or at the limits.
  [[nodiscard]] Text ReplaceAll(TextView text, TextView replacement, std::int64_t* count = nullptr) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

// Whether this build has regular expressions (not the Windows build).
[[nodiscard]] bool RegexAvailable();

// The result of an operation that takes a pattern: the text it gives, or the
// message why it gives nothing (then `text` is empty and nothing changes).
struct PatternOutcome {
  Text text;
  Text error;
  std::int64_t count = 0;  // the occurrences replaced, for ReplaceAllMatches
};

// The Lines entries' filter on a text given in pieces, each cut just behind a
// CR LF (the last one may end anywhere): the lines that hold a match
// (`keep_matching`) or those that hold none, each followed by CR LF. The
// results of Take for the pieces in order, then of Finish, put together are
// those of ExtractLinesMatching or RemoveLinesMatching on the whole text, so
// that a big text need not be held whole. Lines are those of LineWalker: the
// pieces between CR LF pairs, then the empty lines that lone CRs add at the
// end of the text.
//
// A pattern that starts with plain characters (not "kappa|x") needs them in
// every line it matches: only the lines that hold them are matched, the
// others are found by a vector search between them.
class PatternLineFilter {
 public:
  // Throws RegexError for a bad pattern.
  PatternLineFilter(TextView pattern, bool keep_matching);
  ~PatternLineFilter();
  PatternLineFilter(const PatternLineFilter&) = delete;
  PatternLineFilter& operator=(const PatternLineFilter&) = delete;

  // The kept lines of `piece` that end with a CR LF. Throws RegexError at the match limits.
  [[nodiscard]] Text Take(TextView piece);
  // The kept lines of the end of the text: what follows its last CR LF.
  [[nodiscard]] Text Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The lines (pieces between CR LF pairs, as LineWalker gives them) that hold
// a match, each followed by CR LF.
[[nodiscard]] PatternOutcome ExtractLinesMatching(TextView text, TextView pattern);
// The lines that hold no match, each followed by CR LF.
[[nodiscard]] PatternOutcome RemoveLinesMatching(TextView text, TextView pattern);
// The text with every match of `pattern` replaced by `replacement`.
[[nodiscard]] PatternOutcome ReplaceAllMatches(TextView text, TextView pattern, TextView replacement);

// Where Find next finds a match of `pattern` that starts at or after `from`,
// wrapping to the start of the text; none when there is no match at all.
// Throws RegexError for a bad pattern or at the limits.
[[nodiscard]] std::optional<RegexSpan> FindNextMatch(TextView text, TextView pattern, std::size_t from,
                                                     bool ignore_case);

}  // namespace molvek
