/*
 * Counts lines from blocks of bytes by tallying CRs and measuring what follows the last one. Take
 * updates the running state, and Finish turns it into the count, decoding the kept tail only where
 * the encoding matters.
 */
#include "cli/line_count.h"

#include "workbench/text/lines.h"

#include <algorithm>
#include <cstdint>

namespace molvek::cli {
namespace {

// Bytes behind the last CR that are at least two characters in any decoding.
constexpr std::uint64_t kLongTail = 4;

}  // namespace

void LineCounter::Take(std::string_view block) {
  if (block.empty()) return;
  empty_ = false;
  const std::size_t crs = CountByte(block, '\r');
  std::string_view tail = block;
  if (crs > 0) {
    crs_ += static_cast<std::int64_t>(crs);
    tail = block.substr(block.rfind('\r') + 1);
    after_last_cr_ = 0;
    short_tail_.clear();
  }
  after_last_cr_ += tail.size();
  // Once the tail reaches four bytes, short_tail_ may hold just its beginning; DependsOnEncoding
  // tests after_last_cr_ first, so that remnant is not used.
  if (after_last_cr_ < kLongTail) short_tail_.append(tail);
}

bool LineCounter::DependsOnEncoding() const {
  return crs_ > 0 && after_last_cr_ >= 2 && after_last_cr_ < kLongTail &&
         std::any_of(short_tail_.begin(), short_tail_.end(), [](char b) { return (b & 0x80) != 0; });
}

std::int64_t LineCounter::Finish(bool valid_utf8) const {
  const std::uint64_t after =
      DependsOnEncoding() ? DecodedLength(short_tail_, EncodingOfBytes(valid_utf8)) : after_last_cr_;
  return CountLinesGiven(crs_, empty_, static_cast<std::int64_t>(std::min<std::uint64_t>(after, INT64_MAX)));
}

}  // namespace molvek::cli
