// The byte forms of the line operations against their UTF-16 twins on the
// same text: every pair run on each input, the letter case of UTF-8 against
// ToLower and ToUpper, the byte search against find, and the gathering of a
// result's pieces against their plain concatenation.
#include "fuzz/fuzz_input.h"
#include "platform/codec.h"
#include "workbench/ops/adapters.h"
#include "workbench/text/byte_lines.h"
#include "workbench/text/left_spaces.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_insert.h"
#include "workbench/text/line_layout.h"
#include "workbench/text/line_repeats.h"
#include "workbench/text/replace.h"
#include "workbench/text/utf8_search.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace molvek::fuzz {
namespace {

using ByteForm = bool (*)(std::string_view, std::string_view, ByteOutput&);
using TwinForm = Text (*)(TextView text, TextView other);

// One row of the table: a byte form, its UTF-16 twin and the name printed when they disagree. Both
// forms take the text and a second text; the byte form returns false when it can't run, and must
// then have written nothing.
struct Pair {
  const char* name;
  ByteForm bytes;
  TwinForm twin;
};

// Fits a twin of one argument to TwinForm. F is a template argument, not a captured value, so each
// use is a plain function that a Pair can point to.
template <Text (*F)(TextView)>
Text IgnoringOther(TextView text, TextView) {
  return F(text);
}
Text Lowered(TextView text, TextView) { return ToLower(text); }
// Every repeated line removed, letter case ignored when `other` is empty.
bool Utf8AllRepeats(std::string_view text, std::string_view other, ByteOutput& out) {
  (void)Utf8RemoveAllRepeatedLines(text, other.empty(), out);
  // With no refusal to pass on, this pair's output is compared on every run.
  return true;
}
// The choice by other.empty() must stay the same as in Utf8AllRepeats, or the two sides would
// treat letter case differently.
Text AllRepeats(TextView text, TextView other) { return RemoveAllRepeatedLines(text, other.empty()).text; }
Text Uppered(TextView text, TextView) { return ToUpper(text); }

// A row is drawn by its index, so moving or inserting rows changes which pair a saved input runs.
// The array's size has to grow with the table.
constexpr std::array<Pair, 18> kPairs{{
    {"RemoveRepeatedLines", Utf8RemoveRepeatedLines, IgnoringOther<RemoveRepeatedLines>},
    {"RemoveLinesWith", Utf8RemoveLinesWith, RemoveLinesWith},
    {"CollectLinesWith", Utf8CollectLinesWith, CollectLinesWith},
    {"JoinLines", Utf8JoinLines, IgnoringOther<JoinLines>},
    {"InsertEmptyLines", Utf8InsertEmptyLines, IgnoringOther<InsertEmptyLines>},
    {"RemoveRightSpaces", Utf8RemoveRightSpaces, IgnoringOther<RemoveRightSpaces>},
    {"RemoveLeftSpaces", Utf8RemoveLeftSpaces, IgnoringOther<RemoveLeftSpaces>},
    {"PrefixLines", Utf8PrefixLines, PrefixLines},
    {"SuffixLines", Utf8SuffixLines, SuffixLines},
    {"NumberLines", Utf8NumberLines, IgnoringOther<NumberLines>},
    {"RemoveEmptyLines", Utf8RemoveEmptyLines, IgnoringOther<RemoveEmptyLines>},
    {"InterleaveLines", Utf8InterleaveLines, InterleaveLines},
    {"OddLines", Utf8OddLines, IgnoringOther<ops::OddLines>},
    {"EvenLines", Utf8EvenLines, IgnoringOther<ops::EvenLines>},
    {"Lower", Utf8Lower, Lowered},
    {"Upper", Utf8Upper, Uppered},
    {"SeparatorsToLines", Utf8SeparatorsToLines, IgnoringOther<SeparatorsToLines>},
    {"RemoveAllRepeatedLines", Utf8AllRepeats, AllRepeats},
}};

// Both texts must be well formed already, since their encoded bytes go straight to the byte form.
// The twin works on the UTF-16 and only its result is encoded, so the comparison is byte for byte.
void CheckPair(const Pair& pair, TextView text, TextView other) {
  const std::string bytes = EncodeUtf8(text);
  const std::string other_bytes = EncodeUtf8(other);
  {
    // One output for every run: a new one clears a buffer of its full size,
    // which would take most of the time of a run.
    static std::string written;
    static ByteOutput out([](std::string_view piece) { written += piece; });
    // Only the string needs clearing: the Flush of the run before left nothing waiting in the
    // shared output.
    written.clear();
    const bool ran = pair.bytes(bytes, other_bytes, out);
    // Comes before either outcome is looked at. Bytes still held in the output would be missing
    // from this comparison and turn up in the next run's.
    out.Flush();
    if (!ran) {
      CheckEqual(written, std::string(), "a byte form that can't run writes nothing");
      return;
    }
    const std::string expected = EncodeUtf8(pair.twin(text, other));
    // The check below has one message for the whole table and stops the run, so the pair is named
    // first.
    if (written != expected) std::fprintf(stderr, "byte form %s\n", pair.name);
    CheckEqual(written, expected, "a byte form against the UTF-8 of its twin's result");
  }
}

void CheckCaseAndSearch(TextView text, TextView key) {
  const std::string bytes = EncodeUtf8(text);
  const std::string key_bytes = EncodeUtf8(key);
  for (const bool upper : {false, true}) {
    Utf8CaseMapper mapper(upper ? UpperChar : LowerChar);
    // Starts filled so that a Map that appends to the string instead of replacing it is caught.
    std::string mapped = "left over";
    const bool same_lengths = mapper.Map(bytes, mapped);
    CheckEqual(mapped, EncodeUtf8(upper ? ToUpper(text) : ToLower(text)),
               "Utf8CaseMapper against ToLower/ToUpper");
    // Checked one way only: a true answer must mean equal sizes, while a false one is not held to
    // anything.
    if (same_lengths) CheckEqual(mapped.size(), bytes.size(), "same lengths when it says so");
  }
  std::string lowered;
  LowerUtf8(bytes, lowered);
  CheckEqual(lowered, EncodeUtf8(ToLower(text)), "LowerUtf8 against ToLower");

  const ByteFinder finder(key_bytes);
  // The steps widen, 0, 1, 2, 3, 5, 7, 10, 14, 19, 26, so a long text costs few searches. The end
  // itself can be a start, where only an empty key is found.
  for (std::size_t from = 0; from <= bytes.size(); from += 1 + from / 3) {
    CheckEqual(static_cast<long long>(finder.Find(bytes, from)),
               static_cast<long long>(std::string_view(bytes).find(key_bytes, from)), "ByteFinder against find");
  }
  // An empty key is compared for ByteFinder above but not for Utf8Holds.
  if (key.empty()) return;
  CheckEqual(Utf8Holds(bytes, key_bytes, false), std::string_view(bytes).find(key_bytes) != std::string::npos,
             "Utf8Holds, case kept");
  // The expected answer lowers both whole texts first and then searches the bytes plainly.
  CheckEqual(Utf8Holds(bytes, key_bytes, true),
             EncodeUtf8(ToLower(text)).find(EncodeUtf8(ToLower(key))) != std::string::npos,
             "Utf8Holds, case ignored");
}

// Pieces appended one way or the other, from the source or not, come out
// as their concatenation.
void CheckOutput(std::string_view source, FuzzedDataProvider& data) {
  std::string written, expected;
  {
    ByteOutput out([&](std::string_view piece) { written += piece; });
    std::size_t at = 0;
    for (int step = 0; step < 64 && data.remaining_bytes() > 0; ++step) {
      // The length never runs past the end of the source: with 10 bytes and at = 4 it is 0 to 6.
      // After a piece of 6, at is 10 and the pieces are empty until a jump moves it back.
      const auto length = data.ConsumeIntegralInRange<std::size_t>(0, source.size() - std::min(at, source.size()));
      const std::string_view piece = source.substr(std::min(at, source.size()), length);
      if (data.ConsumeBool()) {
        out.AppendSource(piece);
      } else {
        out.Append(piece);
      }
      expected += piece;
      // Either the next piece follows this one directly in the source, or it starts at a drawn
      // place, so both adjoining and scattered pieces are tried.
      at = data.ConsumeBool() ? at + length : data.ConsumeIntegralInRange<std::size_t>(0, source.size());
    }
    // Asked before Flush, so bytes not yet handed on must count, while empty pieces must not.
    CheckEqual(out.Wrote(), !expected.empty(), "ByteOutput::Wrote once a byte was appended");
    out.Flush();
  }
  CheckEqual(written, expected, "ByteOutput against the concatenation");
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek;
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  // Numbers are taken from the back of the input and texts from its front, so a seed reads as the
  // second text, a 0x7F byte, then the main text.
  const Pair& pair = kPairs[provider.ConsumeIntegralInRange<std::size_t>(0, kPairs.size() - 1)];
  const bool long_other = provider.ConsumeBool();
  // The byte forms take valid UTF-8 only.
  const Text other = WellFormed(DrawText(provider, long_other ? 256 : 6));
  const Text text = WellFormed(DrawText(provider, 1024));
  CheckPair(pair, text, other);
  CheckCaseAndSearch(text, other);
  // About one input in eight also tests the output, with whatever bytes the texts left over.
  if (provider.ConsumeIntegralInRange<int>(0, 7) == 0) CheckOutput(EncodeUtf8(text), provider);
  return 0;
}
