// Sorting lines or blocks of lines in orders other than the exact one, and on
// a key field. Blocks are cut and written as SortParagraphs cuts and writes
// them (N lines each, the last completed with empty lines, each line followed
// by CR LF); what differs is the key and how keys compare:
//
//   the key     the block's first line, or its field N (numbered from 1, cut at
//               the separator, empty where the line has fewer fields), without
//               the blanks at both ends and in upper case;
//   exact       keys by UTF-16 code, a prefix being smaller;
//   natural     runs of digits by their value ("FILE2" < "FILE10", "07" == "7"),
//               everything else as in the exact order;
//   numeric     by the number the key starts with (a sign, digits, a decimal
//               point and digits; any length); keys without one come first;
//   locale      by the collation of a locale (collation.h, ICU), on the key
//               as it stands (not upper-cased: the locale ranks letter case,
//               after the letters and their accents). Not in a build
//               without ICU (LocaleOrderAvailable()).
//
// Every order here is stable: blocks with equal keys keep their source order,
// descending too (it reverses the comparison, not the result).
//
//   SortBlocks(u"file10\r\nfile2", 1, {.order = SortKind::kNatural}) == u"file2\r\nfile10\r\n"
//   SortBlocks(u"b\ta\r\na\tb", 1, {.key_field = 2})                 == u"b\ta\r\na\tb\r\n"
#pragma once

#include "workbench/text/sort_paragraphs.h"
#include "workbench/text/text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace molvek {

// How two keys compare.
enum class SortKind { kExact, kNatural, kNumeric, kLocale };

struct SortOptions {
  SortOrder direction = SortOrder::kAscending;
  SortKind order = SortKind::kExact;
  std::int64_t key_field = 0;    // 0: the whole first line
  TextView separator = u"\t";    // where the fields are cut; not empty
  std::string_view locale = "";  // the ICU locale id of the locale order ("" ICU's root)
};

// The blocks of `lines_per_block` lines of `text` in the order of `options`.
// The exact order on whole lines is SortParagraphs itself, unchanged. Throws
// std::invalid_argument for `lines_per_block` < 1, a negative key field or an
// empty separator, std::length_error when the result could not be held, and
// std::runtime_error for the locale order where it can't be had.
[[nodiscard]] Text SortBlocks(TextView text, std::int64_t lines_per_block, const SortOptions& options);

// Field `field` (from 1) of `line` cut at `separator`, or empty when the line has fewer.
[[nodiscard]] TextView KeyField(TextView line, std::int64_t field, TextView separator);

// The order named "exact", "natural", "numeric" or "locale", or nothing.
[[nodiscard]] std::optional<SortKind> SortKindNamed(std::string_view name);

}  // namespace molvek
