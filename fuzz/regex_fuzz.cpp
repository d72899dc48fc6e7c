// The regex wrapper on a bounded pattern: whatever the pattern, a bad one is
// refused with a message and a good one answers consistently: Find, Matches
// and FindNonEmpty agree, the line filter fed in pieces gives what the whole
// text gives, the kept and removed lines make up all the lines, and the find
// of the Find window wraps as the plain search does.
#include "fuzz/fuzz_input.h"
#include "workbench/text/lines.h"
#include "workbench/text/pattern_search.h"
#include "workbench/text/regex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace molvek::fuzz {
namespace {

std::int64_t LinesOf(TextView text) {
  LineWalker walker(text);
  return walker.Count();
}

// The lines of a filter's result (each one followed by CR LF).
std::int64_t ResultLines(TextView result) {
  std::int64_t lines = 0;
  for (std::size_t at = 0; (at = result.find(u"\r\n", at)) != TextView::npos; at += 2) ++lines;
  return lines;
}

void CheckCompiled(const Regex& regex, TextView text, std::size_t from) {
  const std::optional<RegexMatch> match = regex.Find(text, from);
  CheckEqual(regex.Matches(text), regex.Find(text, 0).has_value(), "Matches against Find");
  if (match) {
    Check(!match->groups.empty() && match->groups[0].has_value(), "a match has group 0");
    const RegexSpan whole = *match->groups[0];
    Check(whole.start >= from && whole.start + whole.length <= text.size(), "a match lies in the text");
    for (const auto& group : match->groups) {
      if (group) Check(group->start + group->length <= text.size(), "a group lies in the text");
    }
  }
  const std::optional<RegexSpan> non_empty = regex.FindNonEmpty(text, from);
  if (non_empty) {
    Check(non_empty->length > 0 && non_empty->start >= from && non_empty->start + non_empty->length <= text.size(),
          "FindNonEmpty gives a match of one unit or more in the text");
    const Text expanded = regex.Expand(text, non_empty->start, u"$0");
    CheckEqual(expanded, Text(text.substr(non_empty->start, non_empty->length)), "$0 is the match");
  }
  std::int64_t count = -1;
  const Text replaced = regex.ReplaceAll(text, u"$$", &count);
  Check(count >= 0, "ReplaceAll counts");
  if (count == 0) CheckEqual(replaced, Text(text), "no match replaces nothing");
}

void CheckLineFilters(TextView pattern, TextView text, std::size_t piece_lines) {
  const PatternOutcome kept = ExtractLinesMatching(text, pattern);
  const PatternOutcome removed = RemoveLinesMatching(text, pattern);
  CheckEqual(kept.error.empty(), removed.error.empty(), "both filters refuse the same patterns");
  if (!kept.error.empty()) return;
  CheckEqual(ResultLines(kept.text) + ResultLines(removed.text), LinesOf(text),
             "the kept and the removed lines are all the lines");

  // Fed in pieces cut behind a CR LF, the filter gives what the whole does.
  PatternLineFilter filter(pattern, true);
  Text fed;
  std::size_t start = 0;
  for (std::size_t at = 0, lines = 0; (at = text.find(u"\r\n", at)) != TextView::npos; at += 2) {
    if (++lines % piece_lines != 0) continue;
    fed += filter.Take(text.substr(start, at + 2 - start));
    start = at + 2;
  }
  fed += filter.Take(text.substr(start));
  fed += filter.Finish();
  CheckEqual(fed, kept.text, "the line filter in pieces against the whole text");
}

void CheckFindWindow(const Regex& regex, TextView text, std::int64_t from, std::optional<TextSpan> range) {
  const std::optional<TextSpan> found = FindNextPattern(text, regex, from, range);
  if (!found) return;
  Check(found->length > 0 && found->start >= 0 && found->End() <= static_cast<std::int64_t>(text.size()),
        "a found match lies in the text");
  if (range) Check(found->start >= range->start && found->start < range->End(), "a match starts in the range");
  if (const auto edit = PlanPatternReplacement(text, regex, *found, {u"<$0>"}, range)) {
    CheckEqual(edit->inserted, u"<" + Text(text.substr(found->start, found->length)) + u">",
               "the replacement holds the match");
  }
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek;
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  const bool ignore_case = provider.ConsumeBool();
  const auto piece_lines = provider.ConsumeIntegralInRange<std::size_t>(1, 4);
  const auto from = provider.ConsumeIntegralInRange<std::int64_t>(-2, 200);
  std::optional<TextSpan> range;
  if (provider.ConsumeBool()) {
    range = TextSpan{provider.ConsumeIntegralInRange<std::int64_t>(0, 100),
                     provider.ConsumeIntegralInRange<std::int64_t>(0, 100)};
  }
  // The pattern as typed: plain characters, bounded, so that a run stays short.
  const std::string pattern_bytes = provider.ConsumeRandomLengthString(24);
  const Text pattern(pattern_bytes.begin(), pattern_bytes.end());
  const Text text = DrawText(provider, 512);
  try {
    const Regex regex(pattern, ignore_case);
    CheckCompiled(regex, text, static_cast<std::size_t>(std::clamp<std::int64_t>(from, 0, text.size())));
    CheckFindWindow(regex, text, from, range);
  } catch (const RegexError& error) {
    Check(!error.Message().empty(), "a refused pattern says why");
  }
  CheckLineFilters(pattern, text, piece_lines);
  return 0;
}
