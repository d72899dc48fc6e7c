// molvek-text sort: the options of the sorting window, and the sort on the
// UTF-8 bytes of the source where it is valid UTF-8 and the order has a byte
// form (byte_sort.h); else on the decoded text.
#include "cli/commands.h"
#include "platform/codec.h"
#include "platform/collation_locale.h"
#include "workbench/ops/operations.h"
#include "workbench/text/byte_lines.h"
#include "workbench/text/byte_sort.h"
#include "workbench/text/collation.h"
#include "workbench/text/sort_orders.h"

#include <new>
#include <stdexcept>
#include <string>

namespace molvek::cli {
namespace {

// The order, key field and separator of `sort`; a UsageError for a bad one.
SortOptions SortOptionsOf(const Context& ctx, Text& separator, std::string& locale) {
  SortOptions options;
  if (ctx.HasOption(ops::kDescendingOption)) options.direction = SortOrder::kDescending;
  if (const auto value = ctx.Option(ops::kOrderOption)) {
    const auto order = SortKindNamed(*value);
    if (!order)
      throw UsageError(std::string(ops::kOrderOption) + " must be exact, natural, numeric or locale: '" + *value +
                       "'");
    if (*order == SortKind::kLocale && !LocaleOrderAvailable())
      throw UsageError(std::string(ops::kOrderOption) + " locale is not available in this build (it has no ICU)");
    options.order = *order;
    locale = IcuLocaleId(CollationLocaleName());
    options.locale = locale;
  }
  if (const auto value = ctx.Option(ops::kKeyOption)) {
    const auto field = ParseLinesPerBlock(DecodeText(*value));
    if (!field)
      throw UsageError(std::string(ops::kKeyOption) + " must be a field number of at least 1: '" + *value + "'");
    options.key_field = *field;
  }
  if (const auto value = ctx.Option(ops::kSeparatorOption)) {
    separator = DecodeText(*value);
    if (separator.empty()) throw UsageError(std::string(ops::kSeparatorOption) + " must not be empty");
    options.separator = separator;
  }
  return options;
}

// The sort written straight from the source's bytes; false, having written
// nothing, where the decoded path must run instead.
bool SortOnUtf8(const Context& ctx, std::int64_t lines, const SortOptions& options) {
  const std::string_view bytes = ctx.ReadSourceBytes();
  if (options.order == SortKind::kLocale || DetectEncoding(bytes) != Encoding::kUtf8) return false;
  ByteOutput out([&](std::string_view piece) { ctx.WriteBytes(piece); });
  if (!Utf8SortBlocks(bytes, lines, options, out)) return false;
  out.Flush();
  return true;
}

}  // namespace

int RunSort(const Context& ctx, ops::Sort op) {
  std::int64_t lines = 1;
  const std::string lines_option(ops::kLinesOption);
  if (const auto value = ctx.Option(lines_option)) {
    const auto parsed = ParseLinesPerBlock(DecodeText(*value));
    if (!parsed) throw UsageError(lines_option + " must be a whole number of at least 1: '" + *value + "'");
    lines = *parsed;
  }
  Text separator;
  std::string locale;
  const SortOptions options = SortOptionsOf(ctx, separator, locale);
  const auto too_large = [&] {
    return UsageError(lines_option + " " + std::to_string(lines) +
                      " would complete the last paragraph beyond what memory holds");
  };
  try {
    if (SortOnUtf8(ctx, lines, options)) return kRan;
  } catch (const std::length_error&) {
    throw too_large();
  } catch (const std::bad_alloc&) {
    throw too_large();
  }
  const Text source = ctx.ReadSource();
  Text sorted;
  try {
    sorted = op(source, lines, options);
  } catch (const std::length_error&) {
    throw too_large();
  } catch (const std::bad_alloc&) {
    throw too_large();
  } catch (const std::runtime_error& error) {  // no collator for the locale
    throw UsageError(std::string(ops::kOrderOption) + " locale: " + error.what());
  }
  ctx.WriteText(sorted);
  return kRan;
}

}  // namespace molvek::cli
