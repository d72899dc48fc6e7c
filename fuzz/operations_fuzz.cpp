// Every row of the operations table on a fuzzed text with fuzzed answers:
// each shape of function run as the windows and molvek-text run it, the
// results of a row that works line by line put together from pieces cut
// behind line breaks, an in-place row's slices mapped alone, and the byte
// form of a row against the UTF-8 of what its function gives.
#include "fuzz/fuzz_input.h"
#include "platform/codec.h"
#include "unicode/utf8.h"
#include "workbench/ops/operations.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace molvek::fuzz {
namespace {

using ops::Operation;

// The pieces of a text cut behind every `every`-th CR LF.
std::vector<TextView> PiecesBehindLineBreaks(TextView text, std::size_t every) {
  std::vector<TextView> pieces;
  std::size_t start = 0, breaks = 0;
  for (std::size_t at = 0; (at = text.find(u"\r\n", at)) != TextView::npos; at += 2) {
    if (++breaks % every != 0) continue;
    pieces.push_back(text.substr(start, at + 2 - start));
    start = at + 2;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

bool StaysWithinALine(TextView answer) { return answer.find_first_of(u"\r\n") == TextView::npos; }

// What the fuzzer draws for one run of a row besides the text.
struct Inputs {
  Text other;  // the answer, the key or the second text
  Text separator;
  std::int64_t start = 0, length = 0, lines_per_block = 1, key_field = 0;
  SortOptions sort;
  bool pascal = false, trim = false, ignore_case = false;
  std::size_t every = 1;  // pieces cut behind every this many line breaks
};

// The row's function on `text`: what the window or molvek-text would show.
Text Run(const Operation& row, TextView text, const Inputs& in) {
  if (const auto* f = ops::FunctionAs<ops::WholeText>(row)) return (*f)(text);
  if (const auto* f = ops::FunctionAs<ops::InPlace>(row)) {
    Text changed(text);
    (*f)(changed);
    return changed;
  }
  if (const auto* f = ops::FunctionAs<ops::TwoTexts>(row)) return (*f)(text, in.other);
  if (const auto* f = ops::FunctionAs<ops::Appended>(row)) return Text(text) + Text((*f)());
  if (const auto* f = ops::FunctionAs<ops::Paragraph>(row)) {
    const QuotingStyle style = in.pascal ? QuotingStyle::kPascal : QuotingStyle::kBasic;
    Text written;
    f->write(text, StartUpQuoteTables(), style, in.trim, [&](TextView piece) { written += piece; });
    const Text whole = f->run(text, StartUpQuoteTables(), style, in.trim);
    Check(written == whole, "the paragraph written in pieces against the whole");
    return whole;
  }
  if (const auto* f = ops::FunctionAs<ops::Span>(row)) return (*f)(in.start, in.length);
  if (const auto* f = ops::FunctionAs<ops::Sort>(row)) {
    try {
      return (*f)(text, in.lines_per_block, in.sort);
    } catch (const std::invalid_argument&) {
      Check(in.lines_per_block < 1 || in.sort.key_field < 0 || in.sort.separator.empty(),
            "a sort refuses only bad settings");
      return Text();
    }
  }
  if (const auto* f = ops::FunctionAs<ops::CheckedNumber>(row)) {
    const auto n = f->accept(in.other);
    return n ? f->run(text, *n) : Text();
  }
  if (const auto* f = ops::FunctionAs<ops::CountedRemoval>(row)) {
    const LinesKept kept = f->run(text, f->ignore_case || in.ignore_case);
    Check(kept.removed >= 0, "a removal counts what it removed");
    return kept.text;
  }
  if (const auto* f = ops::FunctionAs<ops::Column>(row)) {
    const auto column = f->accept(in.other);
    if (column) Check(*column >= 1, "an accepted column is at least 1");
    return column ? f->run(text, *column, in.separator) : Text();
  }
  if (const auto* f = ops::FunctionAs<ops::WithPattern>(row)) {
    const PatternOutcome outcome = (*f)(text, in.other);
    if (!outcome.error.empty()) Check(outcome.text.empty(), "a refused pattern gives no text");
    return outcome.text;
  }
  Check(false, "a row of a shape the fuzzer does not know");
  return Text();
}

// A row that works line by line gives the same result from pieces.
void CheckByLines(const Operation& row, TextView text, const Inputs& in, const Text& whole) {
  if (!row.subcommand.by_lines) return;
  const bool takes_answer = ops::FunctionAs<ops::TwoTexts>(row) != nullptr;
  if (takes_answer && !StaysWithinALine(in.other)) return;
  Text joined;
  for (TextView piece : PiecesBehindLineBreaks(text, in.every)) joined += Run(row, piece, in);
  CheckEqual(joined, whole, "a row by lines: the pieces' results make the whole's");
}

// An in-place row changes each character alone: slices cut between characters give the whole.
void CheckInSlices(const Operation& row, TextView text, const Inputs& in, const Text& whole) {
  if (ops::FunctionAs<ops::InPlace>(row) == nullptr) return;
  Text joined;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t to = std::min(text.size(), from + in.every + 1);
    if (SplitsSurrogatePair(text, to)) ++to;
    joined += Run(row, text.substr(from, to - from), in);
    from = to;
  }
  CheckEqual(joined, whole, "an in-place row: slices mapped alone make the whole");
}

// The byte form writes the UTF-8 of the function's result, or nothing.
void CheckByteForm(const Operation& row, TextView text, const Inputs& in, const Text& whole) {
  if (row.on_utf8 == nullptr || !IsWellFormed(text) || !IsWellFormed(in.other)) return;
  const std::string bytes = EncodeUtf8(text);
  const std::string other = EncodeUtf8(in.other);
  std::string written;
  bool ran = false;
  {
    ByteOutput out([&](std::string_view piece) { written += piece; });
    ran = row.on_utf8(bytes, other, out);
    out.Flush();
  }
  if (!ran) {
    CheckEqual(written, std::string(), "a byte form that can't run writes nothing");
    return;
  }
  CheckEqual(written, EncodeUtf8(whole), "the byte form against the UTF-8 of the function's result");
}

std::int64_t DrawNumber(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return std::numeric_limits<std::int64_t>::max() - data.ConsumeIntegralInRange<std::int64_t>(0, 2);
    case 1: return std::numeric_limits<std::int64_t>::min() + data.ConsumeIntegralInRange<std::int64_t>(0, 2);
    default: return data.ConsumeIntegralInRange<std::int64_t>(-2, 40);
  }
}

std::vector<const Operation*> AllRows() {
  std::vector<const Operation*> rows;
  for (std::span<const Operation> table : ops::kAllTables) {
    for (const Operation& row : table) rows.push_back(&row);
  }
  return rows;
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek;
  using namespace molvek::fuzz;
  static const std::vector<const ops::Operation*> rows = AllRows();
  FuzzedDataProvider provider(data, size);
  const ops::Operation& row = *rows[provider.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)];
  Inputs in;
  in.start = DrawNumber(provider);
  in.length = DrawNumber(provider);
  in.lines_per_block = provider.ConsumeIntegralInRange<std::int64_t>(-1, 5);
  in.sort.direction = provider.ConsumeBool() ? SortOrder::kAscending : SortOrder::kDescending;
  in.sort.order = static_cast<SortKind>(provider.ConsumeIntegralInRange<int>(0, 3));
  in.sort.key_field = provider.ConsumeIntegralInRange<std::int64_t>(-1, 4);
  in.pascal = provider.ConsumeBool();
  in.trim = provider.ConsumeBool();
  in.ignore_case = provider.ConsumeBool();
  in.every = provider.ConsumeIntegralInRange<std::size_t>(1, 4);
  in.separator = DrawText(provider, 2);
  in.sort.separator = in.separator;
  in.other = DrawText(provider, 8);
  // The second text of OpLin(9) may be as long as the first.
  if (row.input == ops::Input::kSecondText) in.other = DrawText(provider, 512);
  const Text text = DrawText(provider, 1024);

  const Text whole = Run(row, text, in);
  CheckByLines(row, text, in, whole);
  CheckInSlices(row, text, in, whole);
  CheckByteForm(row, text, in, whole);
  return 0;
}
