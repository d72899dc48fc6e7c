#include "workbench/pane/position_index.h"

#include <algorithm>

namespace molvek {

namespace {

// A block longer than this many blocks is cut before a conversion walks it.
constexpr std::int64_t kLongestWalk = 2;
// Bytes on each side of an edit whose checkpoints go with it: the edit's
// neighbours may change when the bytes around it are put right.
constexpr std::int64_t kNearEdit = 2;

bool IsContinuationByte(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether a checkpoint may stand at a byte, given the one before it: at a
// character's start, never after a line break's byte or a soft break.
bool MayCutAt(unsigned char byte, int before) {
  return !IsContinuationByte(byte) && before != 0x0D && before != 0x0A;
}

}  // namespace

std::size_t PositionIndex::AtOrBefore(std::int64_t position) const {
  return static_cast<std::size_t>(
      std::upper_bound(checkpoints_.begin(), checkpoints_.end(), position,
                       [](std::int64_t p, const Checkpoint& c) { return p < c.position; }) -
      checkpoints_.begin());
}

std::size_t PositionIndex::FewerUnitsThan(std::int64_t units) const {
  return static_cast<std::size_t>(
      std::lower_bound(checkpoints_.begin(), checkpoints_.end(), units,
                       [](const Checkpoint& c, std::int64_t u) { return c.units < u; }) -
      checkpoints_.begin());
}

std::int64_t PositionIndex::BlockEnd(const StoredSource& source, std::size_t k) const {
  return k < checkpoints_.size() ? checkpoints_[k].position : source.Length();
}

bool PositionIndex::CutAfter(const StoredSource& source, std::size_t k) {
  const Checkpoint from = At(k);
  const std::int64_t end = BlockEnd(source, k);
  std::int64_t cut = from.position + block_;
  while (cut < end && !MayCutAt(source.ByteAt(cut), source.ByteAt(cut - 1))) ++cut;
  if (cut >= end) return false;
  const Checkpoint made{cut, from.units + source.Count(from.position, cut).units};
  checkpoints_.insert(checkpoints_.begin() + static_cast<std::ptrdiff_t>(k), made);
  return true;
}

std::int64_t PositionIndex::UnitsBefore(const StoredSource& source, std::int64_t position, bool settled) {
  std::size_t k = AtOrBefore(position);
  while (settled && position - At(k).position > kLongestWalk * block_ && CutAfter(source, k)) {
    if (checkpoints_[k].position > position) break;  // a long run of line breaks skipped
    ++k;
  }
  if (!settled) {
    const Checkpoint from = At(k);
    return from.units + source.Count(from.position, position).units;
  }
  const Checkpoint from = RecentAtOrBefore(At(k), position);
  const std::int64_t units = from.units + source.Count(from.position, position).units;
  Remember(source, {position, units});
  return units;
}

std::int64_t PositionIndex::PositionOfUnits(const StoredSource& source, std::int64_t units, bool settled) {
  if (units <= 0) return 0;
  std::size_t k = FewerUnitsThan(units);
  while (settled && BlockEnd(source, k) - At(k).position > kLongestWalk * block_ && CutAfter(source, k)) {
    if (checkpoints_[k].units >= units) break;
    ++k;
  }
  const std::int64_t end = BlockEnd(source, k);
  if (!settled) {
    const Checkpoint from = At(k);
    return from.position +
           static_cast<std::int64_t>(source.PlaceOfUnits(from.position, end, units - from.units).offset);
  }
  if (const std::int64_t known = RecentFirstWith(units); known >= 0) return known;
  const Checkpoint from = RecentWithFewerUnits(At(k), units, end);
  const StoredPlace place = source.PlaceOfUnits(from.position, end, units - from.units);
  const std::int64_t position = from.position + static_cast<std::int64_t>(place.offset);
  // Inside a surrogate pair the answer has a unit less before it.
  Remember(source, {position, from.units + place.units}, from.units + place.units == units);
  return position;
}

std::int64_t PositionIndex::RecentFirstWith(std::int64_t units) const {
  for (std::size_t i = 0; i < recent_size_; ++i) {
    if (recent_[i].first && recent_[i].at.units == units) return recent_[i].at.position;
  }
  return -1;
}

PositionIndex::Checkpoint PositionIndex::RecentAtOrBefore(Checkpoint from, std::int64_t position) const {
  for (std::size_t i = 0; i < recent_size_; ++i) {
    const Checkpoint r = recent_[i].at;
    if (r.position >= from.position && r.position <= position) from = r;
  }
  return from;
}

PositionIndex::Checkpoint PositionIndex::RecentWithFewerUnits(Checkpoint from, std::int64_t units,
                                                              std::int64_t end) const {
  for (std::size_t i = 0; i < recent_size_; ++i) {
    const Checkpoint r = recent_[i].at;
    if (r.units >= from.units && r.units < units && r.position >= from.position && r.position <= end) from = r;
  }
  return from;
}

void PositionIndex::Remember(const StoredSource& source, Checkpoint answer, bool first) {
  // A walk starts from an answer as from a checkpoint, so it keeps their rule.
  const std::int64_t p = answer.position;
  if (p > 0 && !MayCutAt(p < source.Length() ? source.ByteAt(p) : 0, source.ByteAt(p - 1))) return;
  recent_[recent_next_] = {answer, first};
  recent_next_ = (recent_next_ + 1) % kRecent;
  recent_size_ = std::min(recent_size_ + 1, kRecent);
}

void PositionIndex::Move(std::int64_t from, std::int64_t to, std::int64_t bytes, std::int64_t units) {
  auto first = std::lower_bound(checkpoints_.begin(), checkpoints_.end(), from,
                                [](const Checkpoint& c, std::int64_t p) { return c.position < p; });
  auto last = std::upper_bound(first, checkpoints_.end(), to,
                               [](std::int64_t p, const Checkpoint& c) { return p < c.position; });
  for (auto at = last; at != checkpoints_.end(); ++at) {
    at->position += bytes;
    at->units += units;
  }
  checkpoints_.erase(first, last);
  ForgetRecent();
}

void PositionIndex::NoteInserted(std::int64_t position, std::int64_t bytes, std::int64_t units) {
  Move(position - kNearEdit, position + kNearEdit, bytes, units);
}

void PositionIndex::NoteDeleted(std::int64_t position, std::int64_t bytes, std::int64_t units) {
  Move(position - kNearEdit, position + bytes + kNearEdit, -bytes, -units);
}

StoredCounts PositionIndexBuilder::Add(std::string_view bytes) {
  const std::int64_t base = read_;
  const auto size = static_cast<std::int64_t>(bytes.size());
  auto byte = [&](std::int64_t i) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]); };
  auto before = [&](std::int64_t i) { return i > 0 ? static_cast<int>(byte(i - 1)) : byte_before_; };
  StoredCounts counts;
  std::int64_t counted = 0;  // offset in `bytes` up to which units_ holds
  auto count_to = [&](std::int64_t offset) {
    const StoredCounts piece =
        CountStored(bytes.substr(static_cast<std::size_t>(counted), static_cast<std::size_t>(offset - counted)),
                    before(counted) == 0x0D);
    counts.units += piece.units;
    counts.crs += piece.crs;
    units_ += piece.units;
    counted = offset;
  };
  // As PositionIndex::CutAfter: a block after the last checkpoint, on to a
  // byte that may take one; none at the end of the text, so a cut is made
  // only before a byte read.
  for (;;) {
    std::int64_t cut = std::max(last_.position + block_, scan_from_) - base;
    if (cut >= size) break;
    while (cut < size && !MayCutAt(byte(cut), before(cut))) ++cut;
    if (cut >= size) {
      scan_from_ = base + size;
      break;
    }
    count_to(cut);
    last_ = {base + cut, units_};
    checkpoints_.push_back(last_);
  }
  count_to(size);
  read_ += size;
  if (size > 0) byte_before_ = byte(size - 1);
  return counts;
}

PositionIndex PositionIndexBuilder::Take() {
  PositionIndex index(block_, std::move(checkpoints_));
  *this = PositionIndexBuilder(block_);
  return index;
}

}  // namespace molvek
