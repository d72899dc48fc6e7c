// Byte positions and UTF-16 units of a pane's stored text (stored_form.h),
// converted from checkpoints: character boundaries about every 16 KB,
// each with the units before it. A conversion walks at most one block from
// the checkpoint before it; checkpoints are cut on the way as positions are
// asked for, so a text that nobody asks about costs nothing, and the first
// position after a big text costs one count from the start to it, unless
// the text came with its checkpoints (PositionIndexBuilder, made by the
// thread that filled its document). A question asked again walks on from
// the last answers.
//
// Edits keep the checkpoints: those after an edit move by its bytes and
// units, and those near it go, since the bytes around an edit may read
// otherwise until they are put right (a CR cut off its LF). A checkpoint
// never follows a 0x0D or a 0x0A, so that none stands inside a line break
// or after a soft break, and an edit next to one takes it out.
#pragma once

#include "workbench/pane/stored_form.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace molvek {

// The stored bytes the index converts in, read where they are.
class StoredSource {
 public:
  virtual ~StoredSource() = default;
  [[nodiscard]] virtual std::int64_t Length() const = 0;
  // The byte at `position` (0 <= position < Length()).
  [[nodiscard]] virtual unsigned char ByteAt(std::int64_t position) const = 0;
  // CountStored of the bytes [from, to), from a character boundary.
  [[nodiscard]] virtual StoredCounts Count(std::int64_t from, std::int64_t to) const = 0;
  // StoredPlaceOfUnits of the bytes [from, to), from a character boundary;
  // the offset is from `from`.
  [[nodiscard]] virtual StoredPlace PlaceOfUnits(std::int64_t from, std::int64_t to, std::int64_t units) const = 0;
};

class PositionIndex {
 public:
  static constexpr std::int64_t kBlock = std::int64_t{16} << 10;

  struct Checkpoint {
    std::int64_t position = 0;
    std::int64_t units = 0;
  };

  // Checkpoints about every `block` bytes (tests make them near), and those
  // made already for the text (PositionIndexBuilder).
  PositionIndex() = default;
  explicit PositionIndex(std::int64_t block, std::vector<Checkpoint> checkpoints = {})
      : block_(block), checkpoints_(std::move(checkpoints)) {}

  [[nodiscard]] std::int64_t Block() const { return block_; }

  // Forgets every checkpoint, for a new text.
  void Clear() {
    checkpoints_.clear();
    ForgetRecent();
  }

  // Units before byte `position` (a character boundary in [0, Length()]).
  // `settled`: the bytes read as they will stay, so checkpoints may be cut;
  // while an edit's neighbours are still to be put right, none is.
  [[nodiscard]] std::int64_t UnitsBefore(const StoredSource& source, std::int64_t position, bool settled = true);
  // The first byte position with `units` units before it (in [0, the text's
  // units]), or the start of the character a count inside a surrogate pair
  // ends in.
  [[nodiscard]] std::int64_t PositionOfUnits(const StoredSource& source, std::int64_t units, bool settled = true);

  // `bytes` bytes holding `units` units went in at `position`.
  void NoteInserted(std::int64_t position, std::int64_t bytes, std::int64_t units);
  // The bytes [position, position + bytes), holding `units` units, went out.
  void NoteDeleted(std::int64_t position, std::int64_t bytes, std::int64_t units);

  // The checkpoints after the start, in order (for tests and measures).
  [[nodiscard]] const std::vector<Checkpoint>& Checkpoints() const { return checkpoints_; }

 private:
  // Index into checkpoints_ + 1 of the last checkpoint at or before `position`
  // (0: the start of the text).
  [[nodiscard]] std::size_t AtOrBefore(std::int64_t position) const;
  // The same for the last checkpoint with fewer than `units` units before it.
  [[nodiscard]] std::size_t FewerUnitsThan(std::int64_t units) const;
  [[nodiscard]] Checkpoint At(std::size_t k) const { return k == 0 ? Checkpoint{} : checkpoints_[k - 1]; }
  // Where block k ends: the next checkpoint, or the end of the text.
  [[nodiscard]] std::int64_t BlockEnd(const StoredSource& source, std::size_t k) const;
  // Cuts a checkpoint about a block after checkpoint k, inside its
  // block; false when none fits there.
  bool CutAfter(const StoredSource& source, std::size_t k);
  // Takes out the checkpoints in [from, to] and moves the ones after `to`.
  void Move(std::int64_t from, std::int64_t to, std::int64_t bytes, std::int64_t units);
  // The last answer at or after `from` and at or before `position` (or with
  // fewer than `units` units, at most `end`), else `from`.
  [[nodiscard]] Checkpoint RecentAtOrBefore(Checkpoint from, std::int64_t position) const;
  [[nodiscard]] Checkpoint RecentWithFewerUnits(Checkpoint from, std::int64_t units, std::int64_t end) const;
  // The first position with `units` units before it, if a recent answer was that; else -1.
  [[nodiscard]] std::int64_t RecentFirstWith(std::int64_t units) const;
  // `first`: the answer is the first position with its units before it.
  void Remember(const StoredSource& source, Checkpoint answer, bool first = false);
  void ForgetRecent() {
    recent_size_ = 0;
    recent_next_ = 0;
  }

  std::int64_t block_ = kBlock;
  std::vector<Checkpoint> checkpoints_;  // by position, all after 0
  // The last few answers, boundaries to walk on from where they are nearer
  // than a checkpoint: a screen reader asks about the caret and its line
  // again and again. Forgotten with every edit.
  static constexpr std::size_t kRecent = 16;
  struct Recent {
    Checkpoint at;
    bool first = false;
  };
  std::array<Recent, kRecent> recent_{};
  std::size_t recent_size_ = 0;
  std::size_t recent_next_ = 0;
};

// The checkpoints of a text cut from its start while its stored bytes are
// read once, in order and in pieces, the way a job that fills a document
// passes them: the same ones the index cuts as positions are asked for, so
// the first position asked for after a big text walks one block.
class PositionIndexBuilder {
 public:
  explicit PositionIndexBuilder(std::int64_t block = PositionIndex::kBlock) : block_(block) {}

  // The next bytes of the text, from a character boundary; returns their
  // counts, as they count in the whole text.
  StoredCounts Add(std::string_view bytes);
  // The index of the bytes read so far; the builder starts again.
  [[nodiscard]] PositionIndex Take();

 private:
  std::int64_t block_;
  std::vector<PositionIndex::Checkpoint> checkpoints_;
  PositionIndex::Checkpoint last_;  // the last checkpoint, or the start
  std::int64_t read_ = 0;           // bytes read
  std::int64_t units_ = 0;          // units of the bytes read
  std::int64_t scan_from_ = 0;      // where the search for the next cut goes on
  int byte_before_ = -1;            // the last byte read, -1 before the first
};

}  // namespace molvek
