// The sort on UTF-8 bytes against the sort of the decoded text: every order
// but the locale's, both directions, one or more lines per block, the whole
// first line or a field cut at a drawn separator, byte for byte.
#include "fuzz/fuzz_input.h"
#include "platform/codec.h"
#include "workbench/text/byte_sort.h"
#include "workbench/text/sort_orders.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek;
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  constexpr std::array kOrders{SortKind::kExact, SortKind::kNatural, SortKind::kNumeric};
  SortOptions options;
  options.order = kOrders[provider.ConsumeIntegralInRange<std::size_t>(0, kOrders.size() - 1)];
  options.direction = provider.ConsumeBool() ? SortOrder::kDescending : SortOrder::kAscending;
  const auto lines_per_block = provider.ConsumeIntegralInRange<std::int64_t>(1, 4);
  options.key_field = provider.ConsumeIntegralInRange<std::int64_t>(0, 3);
  Text separator = WellFormed(DrawText(provider, 2));
  if (separator.empty()) separator = u"\t";
  options.separator = separator;
  // The byte form takes valid UTF-8 only.
  const Text text = WellFormed(DrawText(provider, 4096));
  const std::string bytes = EncodeUtf8(text);

  std::string written;
  bool ran = false;
  {
    ByteOutput out([&](std::string_view piece) { written += piece; });
    ran = Utf8SortBlocks(bytes, lines_per_block, options, out);
    out.Flush();
  }
  if (!ran) {
    CheckEqual(written, std::string(), "a sort that hands back writes nothing");
    return 0;
  }
  const std::string expected = EncodeUtf8(SortBlocks(text, lines_per_block, options));
  if (written != expected) {
    std::fprintf(stderr, "order %d, %s, %lld lines per block, field %lld\n", static_cast<int>(options.order),
                 options.direction == SortOrder::kDescending ? "descending" : "ascending",
                 static_cast<long long>(lines_per_block), static_cast<long long>(options.key_field));
    Print("separator", TextView(separator));
    Print("text", TextView(text));
  }
  CheckEqual(written, expected, "the byte sort against the UTF-8 of SortBlocks");
  return 0;
}
