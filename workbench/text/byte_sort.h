// The sort of blocks of lines on the UTF-8 bytes of a text, for molvek-text:
// exactly the UTF-8 of what SortBlocks (sort_orders.h) gives on the decoded
// text, without a UTF-16 copy of it and without a second copy of its bytes.
//
// Each block is a reference into the source (the offset of its first line)
// with the first seven bytes of its key in a form that compares as the key
// does: the key upper-cased with UpperChar, in UTF-8 whose lead bytes from
// 0xEE up are moved so that the characters U+E000..U+FFFF come after the
// supplementary ones (as in UTF-16 code order, where a surrogate is below
// U+E000); a digit run of the natural order as '0', its length without
// leading zeros in four bytes and its digits; the number of the numeric
// order as its class, length and (complemented) digits. Blocks that agree
// on those bytes are sorted again by the next seven, level after level.
// Sorted on several threads by a strict total order (ties by source
// order), so the result does not depend on their number; written from the
// source in pieces.
//
//   Utf8SortBlocks("b\r\nA\r\n", 1, {}, out)   writes "A\r\nb\r\n" and returns true
#pragma once

#include "workbench/text/byte_lines.h"
#include "workbench/text/sort_orders.h"

#include <cstdint>
#include <string_view>

namespace molvek {

// SortBlocks(text decoded, lines_per_block, options) in UTF-8 into `out`,
// `text` valid UTF-8; true when written. False, having written nothing, for
// the locale order, a separator with a lone surrogate, a last block
// completed with more empty lines than both a million and the text's bytes,
// and a text of 2^36 bytes (64 GB) or more (the decoded path then gives the result
// or refuses it). Throws std::invalid_argument as SortBlocks does.
bool Utf8SortBlocks(std::string_view text, std::int64_t lines_per_block, const SortOptions& options,
                    ByteOutput& out);

}  // namespace molvek
