// A build without PCRE2 (the Windows cross build, for which Debian ships no
// PCRE2): every pattern is refused with a message saying so, and the
// operations that take one change nothing.
#include "workbench/text/regex.h"

namespace molvek {
namespace {

const Text kNoRegex = u"Regular expressions are not available in this build";

}  // namespace

RegexError::RegexError(Text message) : std::runtime_error("regular expression"), message_(std::move(message)) {}

struct Regex::Compiled {};

Regex::Regex(TextView /*pattern*/, bool /*ignore_case*/) { throw RegexError(kNoRegex); }
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
std::optional<RegexMatch> Regex::Find(TextView /*text*/, std::size_t /*from*/) const { return std::nullopt; }
std::optional<RegexSpan> Regex::FindNonEmpty(TextView /*text*/, std::size_t /*from*/) const {
  return std::nullopt;
}
Text Regex::Expand(TextView /*text*/, std::size_t /*match_start*/, TextView /*replacement*/) const { return {}; }
bool Regex::Matches(TextView /*text*/) const { return false; }
Text Regex::ReplaceAll(TextView text, TextView /*replacement*/, std::int64_t* /*count*/) const {
  return Text(text);
}

bool RegexAvailable() { return false; }

struct PatternLineFilter::State {};
PatternLineFilter::PatternLineFilter(TextView /*pattern*/, bool /*keep_matching*/) { throw RegexError(kNoRegex); }
PatternLineFilter::~PatternLineFilter() = default;
Text PatternLineFilter::Take(TextView /*piece*/) { return {}; }
Text PatternLineFilter::Finish() { return {}; }

PatternOutcome ExtractLinesMatching(TextView /*text*/, TextView /*pattern*/) {
  return {.text = {}, .error = kNoRegex};
}
PatternOutcome RemoveLinesMatching(TextView /*text*/, TextView /*pattern*/) {
  return {.text = {}, .error = kNoRegex};
}
PatternOutcome ReplaceAllMatches(TextView /*text*/, TextView /*pattern*/, TextView /*replacement*/) {
  return {.text = {}, .error = kNoRegex};
}

std::optional<RegexSpan> FindNextMatch(TextView /*text*/, TextView /*pattern*/, std::size_t /*from*/,
                                       bool /*ignore_case*/) {
  throw RegexError(kNoRegex);
}

}  // namespace molvek
