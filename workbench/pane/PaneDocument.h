// A whole text made into an editor document where a job runs, so that a big
// result reaches a pane without being loaded on the GUI thread.
//
// The pane makes it on the GUI thread (Pane::makeDocument: Scintilla's
// loader, an empty document that no view shows), or gives the way to make
// the loader where it is first filled, so that the zero-filling of a big
// room is not on the GUI thread. Any one thread fills it
// (Load, LoadStored); the GUI thread then shows it in the pane in one step
// (Pane::setDocument), which is one step of the undo history as setText is.
// One that is never shown is let go of with its last owner, on whichever
// thread that is.
#pragma once

#include "workbench/pane/position_index.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/text.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace molvek {

class ScintillaLoader;

class PaneDocument {
 public:
  // `rows`: where very long lines are cut into rows (stored_form.h);
  // `position_block`: the bytes between the checkpoints of its position
  // index (position_index.h), made as it is filled.
  PaneDocument(ScintillaLoader* loader, SoftRows rows, std::int64_t position_block = PositionIndex::kBlock);
  // The same with the loader made by `make` on the thread that fills the
  // document, before the first byte goes in.
  using LoaderMaker = std::function<ScintillaLoader*()>;
  PaneDocument(LoaderMaker make, SoftRows rows, std::int64_t position_block = PositionIndex::kBlock);
  ~PaneDocument();
  PaneDocument(const PaneDocument&) = delete;
  PaneDocument& operator=(const PaneDocument&) = delete;

  // Fills the empty document with `text`, stored in pieces; stops with
  // WorkCancelled between pieces once the thread's Work is cancelled, and
  // throws std::bad_alloc when the document can't grow.
  void Load(TextView text);
  // The same with the text's bytes already in stored form (stored_form.h).
  void LoadStored(std::string_view stored);
  // Fills it with a text edited: `stored` holds the stored bytes of the text
  // before the edit (no soft breaks), whose bytes `replaced` (the units from
  // `from` on) become `inserted`. Only the inserted units are converted (on
  // threads of their own for many); the bytes either side stay as they are,
  // but for a CR and an LF that the edit brings together or parts.
  struct ByteSpan {
    std::size_t from = 0;
    std::size_t to = 0;
  };
  void LoadReplaced(std::string stored, ByteSpan replaced, TextView inserted);
  // The bytes of the units [from, from + length) of stored bytes.
  [[nodiscard]] static ByteSpan SpanOfUnits(std::string_view stored, std::int64_t from, std::int64_t length);

  [[nodiscard]] bool Loaded() const { return loaded_; }
  // UTF-16 units and CR characters of the loaded text.
  [[nodiscard]] std::int64_t Units() const { return units_; }
  [[nodiscard]] std::int64_t Crs() const { return crs_; }

  // For the pane that shows it: the filled loader, with the reference this
  // held, the offsets of the soft breaks put into its rows, and the position
  // index of its bytes, with the checkpoints of the whole text.
  [[nodiscard]] ScintillaLoader* TakeLoader();
  [[nodiscard]] std::vector<std::int64_t> TakeSoftBreaks() { return std::move(soft_breaks_); }
  [[nodiscard]] PositionIndex TakePositions() { return positions_.Take(); }

  // Documents made and neither shown nor let go of yet (for tests).
  [[nodiscard]] static int LiveCount() { return live_.load(); }

 private:
  // The loader, made now if it is still to make (throws std::bad_alloc
  // when it can't be).
  ScintillaLoader* Loader();
  // Appends stored bytes, cut at a character boundary; returns their counts.
  StoredCounts Add(std::string_view bytes);
  // LoadStored of bytes whose long rows have their soft breaks already;
  // `in_one`: added in one piece, not a piece at a time.
  void LoadInRows(std::string_view stored, bool in_one = false);

  ScintillaLoader* loader_ = nullptr;
  LoaderMaker make_;
  bool taken_ = false;
  SoftRows rows_;
  PositionIndexBuilder positions_;
  std::vector<std::int64_t> soft_breaks_;
  bool loaded_ = false;
  std::int64_t units_ = 0;
  std::int64_t crs_ = 0;
  static std::atomic<int> live_;
};

}  // namespace molvek
