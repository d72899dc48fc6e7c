// Every function of the text layer that takes a count or a position, given
// numbers from the whole 64-bit range: the sanitizers stop any overflow,
// and the numbers typed into a box are read back exactly or refused.
#include "fuzz/fuzz_input.h"
#include "workbench/text/brackets.h"
#include "workbench/text/columns.h"
#include "workbench/text/counters.h"
#include "workbench/text/find_session.h"
#include "workbench/text/line_repeats.h"
#include "workbench/text/lines.h"
#include "workbench/text/search.h"
#include "workbench/text/selection_ops.h"
#include "workbench/text/sort_orders.h"
#include "workbench/text/sort_paragraphs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace molvek::fuzz {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Small most of the time, an extreme or any value now and then.
std::int64_t DrawNumber(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return kMax - data.ConsumeIntegralInRange<std::int64_t>(0, 2);
    case 1: return kMin + data.ConsumeIntegralInRange<std::int64_t>(0, 2);
    case 2: return data.ConsumeIntegral<std::int64_t>();
    default: return data.ConsumeIntegralInRange<std::int64_t>(-3, 20);
  }
}

// A number as typed: blanks and a sign around digits, exactly or refused.
void CheckTypedNumber(TextView typed) {
  std::size_t begin = typed.find_first_not_of(u' ');
  std::size_t end = typed.find_last_not_of(u' ');
  std::optional<std::int64_t> plain;
  if (begin != TextView::npos) {
    TextView digits = typed.substr(begin, end - begin + 1);
    if (!digits.empty() && digits.front() == u'+') digits.remove_prefix(1);
    __int128 value = 0;
    bool ok = !digits.empty();
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9' || value > kMax) {
        ok = false;
        break;
      }
      value = value * 10 + (c - u'0');
    }
    if (ok && value >= 1 && value <= kMax) plain = static_cast<std::int64_t>(value);
  }
  const std::optional<std::int64_t> lines = ParseLinesPerBlock(typed);
  CheckEqual(lines.value_or(0), plain.value_or(0), "ParseLinesPerBlock against the digits' value");
  CheckEqual(ParseColumnNumber(typed).value_or(0), plain.value_or(0),
             "ParseColumnNumber against the digits' value");
  if (const auto group = AcceptGroupSize(typed)) Check(*group >= 1, "a group size is at least 1");
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek;
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  const std::int64_t a = DrawNumber(provider), b = DrawNumber(provider), c = DrawNumber(provider);
  const Text typed = DrawText(provider, 32);
  const Text text = DrawText(provider, 256);

  (void)SelectionData(a, b);
  (void)BracketReport({a, b});
  (void)WithSignPlace(a);
  (void)LengthCaption(a);
  (void)LineCountCaption(b);
  (void)RemovedLinesReport(a);
  (void)ReplacedCountMessage(b);
  // Counts of a text: never negative, and far below the largest value (no
  // text holds 2^63 characters; its line count is one more than its CRs).
  const std::int64_t crs = provider.ConsumeIntegralInRange<std::int64_t>(0, kMax / 2);
  const std::int64_t length = provider.ConsumeIntegralInRange<std::int64_t>(crs, kMax / 2);
  CheckEqual(CountLinesGiven(crs, length == 0, length - crs) - crs,
             crs == 0 ? (length == 0 ? 0 : 1) : (length - crs >= 2 ? 1 : 0), "CountLinesGiven");
  (void)CountLinesGiven(a, provider.ConsumeBool(), b);  // any parts at all
  (void)CountLinesFrom(crs, length, text.empty() ? 0 : text.back(), text.size() > 1 ? text[text.size() - 2] : 0);
  CheckEqual(GetLine(text, a), GetLine(text, std::clamp<std::int64_t>(a, 1, CountLines(text) + 1)),
             "GetLine beyond the lines is the empty line, below 1 the first");
  (void)ReverseGroups(text, a);
  (void)ExtractColumn(text, a, typed);
  (void)KeyField(text, a, typed.empty() ? TextView(u"\t") : TextView(typed));
  // Paragraphs of more lines than the text has are completed with empty
  // lines: more than memory holds is the caller's to refuse (std::bad_alloc
  // or std::length_error), which the sanitizer's allocator would not let
  // through, so the extremes go to a text without lines only.
  const std::int64_t lines_per_block = CountLines(text) == 0 ? a : std::min<std::int64_t>(a, 64);
  for (const SortKind order : {SortKind::kExact, SortKind::kNatural, SortKind::kNumeric}) {
    try {
      (void)SortBlocks(text, lines_per_block, {.order = order, .key_field = b});
    } catch (const std::invalid_argument&) {
      Check(lines_per_block < 1 || b < 0, "a sort refuses only bad settings");
    } catch (const std::length_error&) {
      // the result could not be held: refused, as the caller is told
    }
  }
  const TextSpan range{a, b};
  (void)range.End();
  const ReplaceEdit edit{c, b, typed, a};
  (void)RangeAfterEdit(range, edit);
  (void)SearchInSelection(range, TextSpan{b, c}, TextSpan{a, b});
  (void)FindNext(text, typed, a, {}, range);
  (void)PlanReplacement(text, a, b, {typed, u"]", u"["}, TextSpan{c, a});
  (void)PlanReplaceAll(text, typed, {}, {u"x"}, TextSpan{b, c});
  CheckTypedNumber(typed);
  return 0;
}
