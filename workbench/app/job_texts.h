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

#include "workbench/text/text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace molvek {

class OperationRunner;
class Pane;
class PaneDocument;

class PaneRead {
 public:
  PaneRead() = default;
  // The whole text of `pane`, or its selection.
  [[nodiscard]] static PaneRead WholeText(const Pane& pane);
  [[nodiscard]] static PaneRead Selection(const Pane& pane);

  [[nodiscard]] std::int64_t Size() const { return units_; }
  // The text; the bytes in stored form (stored_form.h), copied.
  [[nodiscard]] Text Decode() const;
  [[nodiscard]] std::string Copy() const;

 private:
  PaneRead(std::string_view stored, std::int64_t units) : stored_(stored), units_(units) {}

  std::string_view stored_;
  std::int64_t units_ = 0;
};

class PaneResult {
 public:
  PaneResult() = default;
  // `document`, when given, is made into the result here (on the thread the
  // job runs on) and `text` let go of.
  PaneResult(Text text, std::shared_ptr<PaneDocument> document);

  [[nodiscard]] bool Empty() const { return units_ == 0; }
  // Puts the result in `pane` in one step, as Pane::setText does.
  void WriteTo(Pane& pane);

 private:
  Text text_;
  std::shared_ptr<PaneDocument> document_;
  std::int64_t units_ = 0;
};

// A document for a whole-text result of `size` characters for `pane`: one
// when the job runs on `runner`'s worker thread, none for a small one.
[[nodiscard]] std::shared_ptr<PaneDocument> ResultDocument(const OperationRunner& runner, std::int64_t size,
                                                           Pane& pane);

}  // namespace molvek
