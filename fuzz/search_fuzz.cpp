// The search kernel against plain searches: FragmentFinder and CaselessKey
// against std::u16string_view::find on the text and on its lowered form,
// FindNext on one view and on a text read in small pieces against a plain
// scan of its rule, and the replacements against the text they give.
#include "fuzz/fuzz_input.h"
#include "workbench/text/fragment_search.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/search.h"
#include "workbench/text/text_pieces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace molvek::fuzz {
namespace {

// A text whose pieces hold just what was asked for and no unit more.
class NarrowPieces final : public TextPieces {
 public:
  // Only a view is kept, so the text must outlive this object.
  explicit NarrowPieces(TextView text) : text_(text) {}
  [[nodiscard]] std::int64_t Size() const override { return static_cast<std::int64_t>(text_.size()); }
  [[nodiscard]] TextPiece Read(std::int64_t from, std::int64_t to) override {
    // An empty read, with from equal to to, is allowed, also at the very end of the text.
    Check(0 <= from && from <= to && to <= Size(), "a read stays within the text");
    // Each read replaces copy_, so the units of one piece are good only until the next call.
    copy_ = Text(text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    return {from, copy_};
  }

 private:
  TextView text_;
  Text copy_;  // a copy, so that a view kept past the next read shows
};

// Which occurrences an OccurrenceFilter of the fuzzer takes.
bool Takes(std::size_t start, std::uint8_t filter) { return (start * 7 + filter) % 3 != 0; }

// FindNext by its rule, one start at a time.
std::optional<std::int64_t> PlainFindNext(TextView text, TextView what, std::int64_t from, SearchOptions options,
                                          std::optional<TextSpan> range) {
  // An empty fragment is never found, although std::u16string_view::find would report it at once.
  if (what.empty()) return std::nullopt;
  // Positions in the lowered copy are used as positions in the text, which needs ToLower to keep
  // the length; CheckKernel checks that it does.
  const Text lowered_text = options.match_case ? Text(text) : ToLower(text);
  const Text lowered_what = options.match_case ? Text(what) : ToLower(what);
  const auto n = static_cast<std::int64_t>(text.size());
  const auto m = static_cast<std::int64_t>(what.size());
  std::int64_t lo = 0, hi = n;
  if (range) {
    lo = std::clamp<std::int64_t>(range->start, 0, n);
    // Start and length can both be near the 64-bit limits, so their sum is formed in 128 bits. It
    // uses the start as given, not lo: start -3 and length 5 end at 2.
    const __int128 end = static_cast<__int128>(range->start) + range->length;  // exact
    // The lower bound lo keeps hi from falling below it: in a text of 10 units, start 5 and length
    // -3 end at 2, which is raised to 5 and leaves an empty range.
    hi = static_cast<std::int64_t>(std::clamp<__int128>(end, lo, n));
  }
  // A start outside the range moves to its nearer edge, so a negative from searches from lo.
  const std::int64_t f = std::clamp(from, lo, hi);
  auto accepted = [&](std::int64_t s) {
    if (TextView(lowered_text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(m)) != lowered_what) {
      return false;
    }
    if (!options.whole_word) return true;
    // The neighbours are looked up in the whole text, even when they lie outside the range, and
    // the two ends of the text count as delimiters.
    return (s == 0 || IsWordDelimiter(text[static_cast<std::size_t>(s - 1)])) &&
           (s + m == n || IsWordDelimiter(text[static_cast<std::size_t>(s + m)]));
  };
  // The whole match has to fit before hi, not just its first unit.
  for (std::int64_t s = f; s + m <= hi; ++s) {
    if (accepted(s)) return s;
  }
  // A whole-word search doesn't wrap round, and from lo there is nothing left to wrap to.
  if (options.whole_word || f == lo) return std::nullopt;
  // Only the start must lie before f; the match may reach past it. Searching "cab" for "ab" from 2
  // finds nothing ahead, then finds 1 here, although that match ends at 3.
  for (std::int64_t s = lo; s < f && s + m <= hi; ++s) {
    if (accepted(s)) return s;
  }
  return std::nullopt;
}

// The expected results come from find on the text and on its lowered copy, with Takes as the
// filter on both sides, so a difference points to the finder and not to the filter.
void CheckKernel(TextView text, TextView fragment, std::size_t from, std::uint8_t filter) {
  const FragmentFinder finder(fragment);
  const std::size_t start = std::min(from, text.size());
  CheckEqual(static_cast<long long>(finder.Find(text, start)), static_cast<long long>(text.find(fragment, start)),
             "FragmentFinder::Find against find");
  std::size_t plain_accepted = kNotFound;
  for (std::size_t at = start; (at = text.find(fragment, at)) != kNotFound; ++at) {
    if (Takes(at, filter)) {
      plain_accepted = at;
      break;
    }
    // An empty fragment is found at every position up to text.size(), so the scan ends there at
    // the latest.
    if (at == text.size()) break;
  }
  CheckEqual(static_cast<long long>(
                 finder.FindAccepted(text, start, [&](std::size_t s) { return Takes(s, filter); })),
             static_cast<long long>(plain_accepted), "FragmentFinder::FindAccepted against find");

  // The caseless checks below are made for a fragment of at least one unit.
  if (fragment.empty()) return;
  const Text lowered = ToLower(text);
  const Text key = ToLower(fragment);
  CheckEqual(lowered.size(), text.size(), "lowering keeps the length");
  CaselessKey caseless(text, fragment);
  CheckEqual(caseless.KeySize(), fragment.size(), "CaselessKey's key size");
  // Forward, then back: a position that goes back is lowered again.
  for (const std::size_t at : {start, start + 3, start / 2}) {
    // start + 3 may lie past the end of the text, where find gives npos and CaselessKey must find
    // nothing either.
    CheckEqual(static_cast<long long>(caseless.Find(at)), static_cast<long long>(lowered.find(key, at)),
               "CaselessKey::Find against find in the lowered text");
  }
  // With start 10 and filter 4 the end is 15, or the text's size if that is less. A match counts
  // only if it ends by then.
  const std::size_t end = std::min(text.size(), start + 1 + filter);
  std::size_t plain_in_end = kNotFound;
  // Occurrences come in rising order, so the first one that reaches past end can stop the scan.
  for (std::size_t at = start; (at = lowered.find(key, at)) != kNotFound && at + key.size() <= end; ++at) {
    if (Takes(at, filter)) {
      plain_in_end = at;
      break;
    }
  }
  CheckEqual(static_cast<long long>(
                 caseless.FindAccepted(start, end, [&](std::size_t s) { return Takes(s, filter); })),
             static_cast<long long>(plain_in_end), "CaselessKey::FindAccepted against find");
  // At most 16 units are cut, from a place that can't lie past the end since start is at most the
  // text's size. The position expected is relative to the cut line, not to the text.
  const TextView line = text.substr(start / 2, filter % 17);
  CheckEqual(static_cast<long long>(caseless.FindInLine(line)),
             static_cast<long long>(TextView(lowered).substr(start / 2, line.size()).find(key)),
             "CaselessKey::FindInLine against find");
}

// One plain result judges both forms of FindNext. piece_units may be zero, negative or huge, and
// must not change the answer.
void CheckFindNext(TextView text, TextView what, std::int64_t from, SearchOptions options,
                   std::optional<TextSpan> range, std::int64_t piece_units) {
  const std::optional<std::int64_t> plain = PlainFindNext(text, what, from, options, range);
  // The inputs are printed before the check below, which is given nothing but the two positions.
  if (FindNext(text, what, from, options, range) != plain) {
    PrintUnits("text", text);
    PrintUnits("what", what);
    std::fprintf(stderr, "from %lld, match case %d, whole word %d, range %lld %lld\n",
                 static_cast<long long>(from), options.match_case, options.whole_word,
                 range ? static_cast<long long>(range->start) : -1LL,
                 range ? static_cast<long long>(range->length) : -1LL);
  }
  // No position is negative, so -1 can stand for "not found" on both sides.
  CheckEqual(FindNext(text, what, from, options, range).value_or(-1), plain.value_or(-1),
             "FindNext against the plain scan");
  NarrowPieces pieces(text);
  CheckEqual(FindNext(pieces, what, from, options, range, piece_units).value_or(-1), plain.value_or(-1),
             "FindNext in pieces against the plain scan");
}

void CheckReplace(TextView text, TextView what, SearchOptions options, const ReplaceFields& fields,
                  std::optional<TextSpan> range, std::int64_t found_start, std::int64_t found_length) {
  // found_start and found_length are drawn freely, so often no edit is planned; the checks inside
  // apply only to an accepted one.
  if (const auto edit = PlanReplacement(text, found_start, found_length, fields, range)) {
    // The edit may cover more than the found text, but never less.
    Check(edit->start == found_start && edit->length >= found_length, "the edit starts at the found text");
    Check(edit->start + edit->length <= static_cast<std::int64_t>(text.size()), "the edit lies in the text");
    const Text after = ApplyReplacement(text, *edit);
    Check(0 <= edit->caret && edit->caret <= static_cast<std::int64_t>(after.size()),
          "the caret lies in the text");
    CheckEqual(after.substr(static_cast<std::size_t>(edit->start), edit->inserted.size()), edit->inserted,
               "the inserted text is where the edit put it");
    const auto replaced = ReplaceFound(text, found_start, found_length, fields);
    // ReplaceFound takes no range, so its result is demanded and compared only when
    // PlanReplacement had none either.
    Check(range.has_value() || replaced.has_value(), "ReplaceFound replaces where PlanReplacement does");
    if (!range) CheckEqual(replaced->text, after, "ReplaceFound against PlanReplacement");
  }
  const ReplacedAll all = ReplaceAllFound(text, what, options, fields, range);
  const auto planned = PlanReplaceAll(text, what, options, fields, range);
  CheckEqual(all.count, planned ? planned->count : 0, "ReplaceAllFound counts what PlanReplaceAll does");
  // WriteReplaceAll has no range parameter, so it can be compared only with a replacement over the
  // whole text.
  if (!range) {
    Text written;
    const std::int64_t count =
        WriteReplaceAll(text, what, options, fields, [&](TextView piece) { written += piece; });
    CheckEqual(written, all.text, "WriteReplaceAll's pieces against ReplaceAllFound");
    CheckEqual(count, all.count, "WriteReplaceAll counts what ReplaceAllFound does");
  }
  if (!planned) {
    CheckEqual(all.text, text, "nothing replaced leaves the text");
    return;
  }
  // The condition holds exactly when FindNext returns a position, searching from the start of the
  // planned edit.
  Check(!FindNext(text, what, planned->edit.start, options, range) == false, "the first replaced is found");
  const TextView end_marker = fields.end_marker;
  // An end marker of blanks alone counts as none. Then 3 replacements of 2 units by 5 make a text
  // of 10 units 10 + 3 * 3 = 19 long; the sizes are cast to signed because a shorter replacement
  // gives a negative difference.
  if (end_marker.find_first_not_of(u' ') == TextView::npos) {
    // Without an end marker every occurrence is replaced by the replacement.
    CheckEqual(static_cast<long long>(all.text.size()),
               static_cast<long long>(text.size()) +
                   all.count *
                       (static_cast<long long>(fields.replacement.size()) - static_cast<long long>(what.size())),
               "each replacement changes the length by the same");
  }
}

// A 64-bit value that is small most of the time and an extreme now and then.
std::int64_t DrawPosition(FuzzedDataProvider& data) {
  // Two of the ten cases give values within 3 of a 64-bit limit; the other eight give -3 to 300,
  // which covers places before, in and past a short text.
  switch (data.ConsumeIntegralInRange<int>(0, 9)) {
    case 0: return std::numeric_limits<std::int64_t>::max() - data.ConsumeIntegralInRange<std::int64_t>(0, 3);
    case 1: return std::numeric_limits<std::int64_t>::min() + data.ConsumeIntegralInRange<std::int64_t>(0, 3);
    default: return data.ConsumeIntegralInRange<std::int64_t>(-3, 300);
  }
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek;
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  const SearchOptions options{provider.ConsumeBool(), provider.ConsumeBool()};
  const std::int64_t from = DrawPosition(provider);
  std::optional<TextSpan> range;
  // Braces evaluate their initializers from left to right, so the start is drawn before the
  // length; function arguments would leave that order open.
  if (provider.ConsumeBool()) range = TextSpan{DrawPosition(provider), DrawPosition(provider)};
  const std::int64_t found_start = DrawPosition(provider);
  const std::int64_t found_length = DrawPosition(provider);
  // About half the runs read in pieces of 1 to 40 units, small enough to cut through matches; the
  // others may draw an extreme.
  const std::int64_t piece_units =
      provider.ConsumeBool() ? provider.ConsumeIntegralInRange<std::int64_t>(1, 40) : DrawPosition(provider);
  const auto filter = provider.ConsumeIntegral<std::uint8_t>();
  const Text what = DrawText(provider, 6);
  ReplaceFields fields{DrawText(provider, 4), DrawText(provider, 3), DrawText(provider, 3)};
  const Text text = DrawText(provider, 1024);

  // Clamping comes before the cast, since a negative from would turn into a huge unsigned
  // position.
  CheckKernel(text, what, static_cast<std::size_t>(std::clamp<std::int64_t>(from, 0, 2000)), filter);
  CheckFindNext(text, what, from, options, range, piece_units);
  CheckReplace(text, what, options, fields, range, found_start, found_length);
  return 0;
}
