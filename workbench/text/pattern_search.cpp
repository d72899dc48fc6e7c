#include "workbench/text/pattern_search.h"

#include "workbench/text/work.h"

#include <algorithm>

namespace molvek {
namespace {

// The part of the text a search in `range` sees, and where it starts.
struct Bounds {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
};

Bounds BoundsOf(TextView text, std::optional<TextSpan> range) {
  const auto n = static_cast<std::int64_t>(text.size());
  if (!range) return {0, n};
  const std::int64_t lo = std::clamp<std::int64_t>(range->start, 0, n);
  return {lo, std::clamp<std::int64_t>(range->End(), lo, n)};
}

std::optional<TextSpan> MatchFrom(TextView seen, const Regex& regex, std::int64_t from) {
  const auto match = regex.FindNonEmpty(seen, static_cast<std::size_t>(from));
  if (!match) return std::nullopt;
  return TextSpan{static_cast<std::int64_t>(match->start), static_cast<std::int64_t>(match->length)};
}

}  // namespace

std::optional<TextSpan> FindNextPattern(TextView text, const Regex& regex, std::int64_t from,
                                        std::optional<TextSpan> range) {
  const Bounds b = BoundsOf(text, range);
  const TextView seen = text.substr(0, static_cast<std::size_t>(b.hi));
  const std::int64_t f = std::clamp(from, b.lo, b.hi);
  if (auto found = MatchFrom(seen, regex, f)) return found;
  // Wrap around once: a match from the start is one that starts before `f`.
  if (f == b.lo) return std::nullopt;
  return MatchFrom(seen, regex, b.lo);
}

std::optional<ReplaceEdit> PlanPatternReplacement(TextView text, const Regex& regex, TextSpan found,
                                                  const ReplaceFields& fields, std::optional<TextSpan> range) {
  const Bounds b = BoundsOf(text, range);
  const TextView seen = text.substr(0, static_cast<std::size_t>(b.hi));
  ReplaceFields expanded = fields;
  expanded.replacement = regex.Expand(seen, static_cast<std::size_t>(found.start), fields.replacement);
  return PlanReplacement(text, found.start, found.length, expanded, range);
}

std::optional<ReplaceAllEdit> PlanPatternReplaceAll(TextView text, const Regex& regex, const ReplaceFields& fields,
                                                    std::optional<TextSpan> range) {
  const Bounds b = BoundsOf(text, range);
  const TextView seen = text.substr(0, static_cast<std::size_t>(b.hi));
  ReplaceAllEdit all;
  const Work& work = Work::Current();
  std::int64_t copied_to = 0;  // the end of the last replaced span
  for (auto found = MatchFrom(seen, regex, b.lo); found; found = MatchFrom(seen, regex, copied_to)) {
    // A cancel is seen at every match (a match alone may take long), the progress told now and then.
    if (Work::AtCheck(static_cast<std::size_t>(all.count) + 1)) {
      work.Check(found->start - b.lo, b.hi - b.lo);
    } else {
      work.ThrowIfCancelled();
    }
    const auto one = PlanPatternReplacement(text, regex, *found, fields, range);
    if (!one) break;  // no end marker after this one, nor after any later one
    if (all.count == 0) {
      all.edit.start = found->start;
    } else {
      all.edit.inserted +=
          text.substr(static_cast<std::size_t>(copied_to), static_cast<std::size_t>(found->start - copied_to));
    }
    all.edit.inserted += one->inserted;
    copied_to = one->start + one->length;
    ++all.count;
  }
  work.Progress(b.hi - b.lo, b.hi - b.lo);
  if (all.count == 0) return std::nullopt;
  all.edit.length = copied_to - all.edit.start;
  all.edit.caret = all.edit.start + static_cast<std::int64_t>(all.edit.inserted.size());
  return all;
}

}  // namespace molvek
