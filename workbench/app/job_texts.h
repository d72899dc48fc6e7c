// The texts a job of the OperationRunner takes from a pane and gives to one,
// so that for a big text neither the reading nor the writing is done on the
// GUI thread.
//
// PaneRead: a view of a pane's own bytes taken on the GUI thread, where the
// pane is read-only for as long as the job runs; the job decodes (or copies)
// it where it runs, in pieces that Cancel waits for (ReadInPlace).
//
// PaneResult: a whole-text result. For a job on the worker thread, the
// result's editor document is made there (PaneDocument) and the GUI thread
// only shows it; for a small job the text is kept and written by setText,
// as always.
#pragma once

#include "workbench/text/byte_lines.h"
#include "workbench/text/text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace molvek {

class OperationRunner;
class Pane;
class PaneDocument;
class PositionIndex;

class PaneRead {
 public:
  PaneRead() = default;
  // The whole text of `pane`, or its selection.
  [[nodiscard]] static PaneRead WholeText(const Pane& pane);
  [[nodiscard]] static PaneRead Selection(const Pane& pane);

  [[nodiscard]] std::int64_t Size() const { return units_; }
  // The text; the bytes in stored form (stored_form.h) of the text alone,
  // copied, without the soft breaks of rows.
  [[nodiscard]] Text Decode() const;
  [[nodiscard]] std::string Copy() const;
  // The text's UTF-8, for an operation's byte form (byte_lines.h): the
  // bytes copied with their lone CR and LF marks put back, or nothing where
  // they are not valid UTF-8 then.
  [[nodiscard]] std::optional<std::string> Utf8() const;
  [[nodiscard]] std::size_t Bytes() const { return stored_.size(); }
  // Cuts `index` (position_index.h) on the bytes of a whole text read, up to
  // `units` units: the pane's own index then, once it takes it back. The
  // position of the byte after those units.
  std::int64_t CutPositions(PositionIndex& index, std::int64_t units) const;

 private:
  PaneRead(std::string_view stored, std::int64_t units, bool after_cr, bool soft_breaks)
      : stored_(stored), units_(units), after_cr_(after_cr), soft_breaks_(soft_breaks) {}

  // Whether the byte before `at` is 0x0D, so that an 0x0A there is the LF
  // of a line break, not a soft break (stored_form.h).
  [[nodiscard]] bool AfterCr(std::size_t at) const { return at == 0 ? after_cr_ : stored_[at - 1] == '\r'; }

  std::string_view stored_;
  std::int64_t units_ = 0;
  bool after_cr_ = false;     // the byte before the view is 0x0D
  bool soft_breaks_ = false;  // the pane's bytes hold soft breaks
};

class PaneResult {
 public:
  PaneResult() = default;
  // `document`, when given, is made into the result here (on the thread the
  // job runs on) and `text` let go of.
  PaneResult(Text text, std::shared_ptr<PaneDocument> document);
  // A result given as its UTF-8 (an operation's byte form), which it takes
  // over: into `document` as stored bytes when they are, without a UTF-16
  // copy; else decoded.
  [[nodiscard]] static PaneResult FromUtf8(std::string utf8, std::shared_ptr<PaneDocument> document);

  [[nodiscard]] bool Empty() const { return units_ == 0; }
  // Puts the result in `pane` in one step, as Pane::setText does.
  void WriteTo(Pane& pane);

 private:
  Text text_;
  std::shared_ptr<PaneDocument> document_;
  std::int64_t units_ = 0;
};

// The result of an operation's byte form for a job on the worker (one with
// a document): `run(utf8, out)` on the UTF-8 of `read`, which writes the
// UTF-8 of the result to `out` or declines (false, nothing written). No
// UTF-16 copy of the text or of the result is made. Nothing, for the text
// path to run, without a document, where the pane's bytes aren't UTF-8 or
// where `run` declines.
[[nodiscard]] std::optional<PaneResult> ResultOfUtf8(
    const PaneRead& read, const std::shared_ptr<PaneDocument>& document,
    const std::function<bool(std::string_view utf8, ByteOutput& out)>& run);

// A document for a whole-text result of `size` characters for `pane`: one
// when the job runs on `runner`'s worker thread, none for a small one.
[[nodiscard]] std::shared_ptr<PaneDocument> ResultDocument(const OperationRunner& runner, std::int64_t size,
                                                           Pane& pane);

}  // namespace molvek
