// The find session (find_session.h) run on another thread than the pane's,
// for a pane too big to search without freezing its window.
//
// The session works there on a copy of the search state and on a
// `DeferredText`: a snapshot of the pane that reads the pane's own text in
// place (`LentPieces`) and records the selections and edits the session makes
// instead of making them. Back on the pane's thread, `ApplyTo` makes them on
// the pane, in the same order and as the same calls, and the state is copied
// back; so the pane, its undo steps and the state end exactly as a run on the
// pane itself leaves them. Work that is cancelled applies nothing.
//
//   auto lent = std::make_shared<LentPieces>(pane.Pieces(selection.start));
//   auto snapshot = std::make_shared<DeferredText>(lent, selection);
//   SearchState copy = state;
//   // the other thread:
//   FindResult result = FindSession(copy).Ok(*snapshot, request);
//   // the pane's thread, once it is done:
//   snapshot->ApplyTo(pane);
//   state = copy;
//   // or, to cancel: lent->Revoke(), and the other thread stops at its next read.
#pragma once

#include "workbench/text/find_session.h"
#include "workbench/text/search.h"
#include "workbench/text/text.h"
#include "workbench/text/text_pieces.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace molvek {

// A text in pieces that its owner lends to another thread and can take back
// at any time: once `Revoke` returns, no read touches the text any more and
// every later one throws WorkCancelled. A read longer than two pieces is made
// a piece at a time into a buffer of its own, checking the reading thread's
// Work in between, so that `Revoke` waits for one piece at most.
class LentPieces final : public TextPieces {
 public:
  explicit LentPieces(std::unique_ptr<TextPieces> text, std::int64_t piece_units = kSearchPieceUnits);

  [[nodiscard]] std::int64_t Size() const override { return size_; }
  [[nodiscard]] TextPiece Read(std::int64_t from, std::int64_t to) override;

  // Takes the text back (from the owner's thread).
  void Revoke();
  // The same, and frees the buffers of the reads: for the reading thread once
  // it is done, so that a long read's buffer is not freed on the owner's.
  void LetGo();

 private:
  // One read of the text under the lock; throws once revoked.
  TextPiece ReadLocked(std::int64_t from, std::int64_t to);

  std::mutex mutex_;
  bool revoked_ = false;
  std::unique_ptr<TextPieces> text_;
  const std::int64_t size_;
  const std::int64_t piece_units_;
  Text assembled_;  // the units of the last long read
};

// The one edit a session made: the selection it replaced and the text it put
// there.
struct DeferredEdit {
  TextSpan replaced;
  TextView inserted;
};

// A pane as the session sees it, on another thread: the text lent, the
// selection it had, and the selections and edits the session made, kept for
// `ApplyTo`. The session reads the text only before its first edit; a read
// after one is a fault (std::logic_error), as the snapshot no longer holds
// the text the session would expect.
class DeferredText final : public SearchableText {
 public:
  DeferredText(std::shared_ptr<LentPieces> text, TextSpan selection);

  [[nodiscard]] std::unique_ptr<TextPieces> Pieces(std::int64_t near) const override;
  [[nodiscard]] TextSpan Selection() const override { return selection_; }
  void Select(TextSpan span) override;
  void ReplaceSelection(TextView text) override;

  // The edit recorded, when the session made exactly one; valid while this
  // lives.
  [[nodiscard]] std::optional<DeferredEdit> Edit() const;

  // Lets go of the text of the recorded edit, made elsewhere already (a new
  // document of the whole text): ApplyTo then gives an empty text in its place.
  void ForgetEditText();

  // Makes the recorded selections and edits on `pane`, in order.
  void ApplyTo(SearchableText& pane) const;

 private:
  std::shared_ptr<LentPieces> text_;
  TextSpan selection_;
  bool edited_ = false;
  std::vector<TextSpan> replaced_;  // the selection each edit replaced
  // A selection, or the text that replaces the selection.
  std::vector<std::variant<TextSpan, Text>> steps_;
};

}  // namespace molvek
