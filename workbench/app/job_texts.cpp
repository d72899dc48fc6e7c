#include "workbench/app/job_texts.h"

#include "platform/codec.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/position_index.h"
#include "workbench/pane/stored_form.h"

#include <algorithm>
#include <utility>

namespace molvek {
namespace {

// Bytes read in one piece: a few milliseconds, which Cancel may wait for.
constexpr std::size_t kReadPieceBytes = std::size_t{1} << 20;

// A locked pane's bytes for the position index, each read in place
// (ReadInPlace): a block of the index at a time.
class ViewInPlace final : public StoredSource {
 public:
  explicit ViewInPlace(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
  [[nodiscard]] unsigned char ByteAt(std::int64_t position) const override {
    unsigned char byte = 0;
    OperationRunner::ReadInPlace(
        [&] { byte = static_cast<unsigned char>(bytes_[static_cast<std::size_t>(position)]); });
    return byte;
  }
  [[nodiscard]] StoredCounts Count(std::int64_t from, std::int64_t to) const override {
    StoredCounts counts;
    OperationRunner::ReadInPlace([&] { counts = CountStored(Slice(from, to), AfterCr(from)); });
    return counts;
  }
  [[nodiscard]] StoredPlace PlaceOfUnits(std::int64_t from, std::int64_t to, std::int64_t units) const override {
    StoredPlace place;
    OperationRunner::ReadInPlace([&] { place = StoredPlaceOfUnits(Slice(from, to), units, AfterCr(from)); });
    return place;
  }

 private:
  [[nodiscard]] std::string_view Slice(std::int64_t from, std::int64_t to) const {
    return bytes_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  // Read under the caller's ReadInPlace.
  [[nodiscard]] bool AfterCr(std::int64_t position) const {
    return position > 0 && bytes_[static_cast<std::size_t>(position - 1)] == '\r';
  }

  std::string_view bytes_;
};

}  // namespace

PaneRead PaneRead::WholeText(const Pane& pane) {
  return {pane.storedView(), pane.length(), false, pane.hasSoftBreaks()};
}

PaneRead PaneRead::Selection(const Pane& pane) {
  const std::string_view whole = pane.storedView();
  const std::string_view selected = pane.selectedStoredView();
  const bool after_cr = selected.data() > whole.data() && selected.data()[-1] == '\r';
  return {selected, pane.selectionLength(), after_cr, pane.hasSoftBreaks()};
}

Text PaneRead::Decode() const {
  Text text(static_cast<std::size_t>(units_), u'\0');
  std::size_t written = 0;
  for (std::size_t from = 0; from < stored_.size();) {
    // Cut before a byte that starts a character: each piece decodes as it does within the whole.
    const std::size_t to = StoredPieceEnd(stored_, from, kReadPieceBytes);
    OperationRunner::ReadInPlace(
        [&] { written += DecodeStored(stored_.substr(from, to - from), text.data() + written, AfterCr(from)); });
    from = to;
  }
  text.resize(written);
  return text;
}

std::string PaneRead::Copy() const {
  std::string bytes;
  bytes.reserve(stored_.size());
  for (std::size_t from = 0; from < stored_.size();) {
    const std::size_t to = std::min(stored_.size(), from + kReadPieceBytes);
    OperationRunner::ReadInPlace([&] { bytes.append(stored_.substr(from, to - from)); });
    from = to;
  }
  // An LF whose CR lies before the view is a lone LF of the text read.
  if (after_cr_ && !bytes.empty() && bytes[0] == '\n') bytes[0] = static_cast<char>(kStoredLoneLF);
  // A look at every LF, some 20 ms per million lines: only where there are any.
  if (soft_breaks_) TakeOutSoftBreaks(bytes);
  return bytes;
}

std::int64_t PaneRead::CutPositions(PositionIndex& index, std::int64_t units) const {
  return index.PositionOfUnits(ViewInPlace(stored_), units);
}

std::optional<std::string> PaneRead::Utf8() const {
  std::string bytes = Copy();
  StoredBreaksToBytesInPlace(bytes);
  if (!IsValidUtf8(bytes)) return std::nullopt;
  return bytes;
}

PaneResult PaneResult::FromUtf8(std::string utf8, std::shared_ptr<PaneDocument> document) {
  if (!document || !StoreUtf8InPlace(utf8))
    return PaneResult(DecodeAs(utf8, Encoding::kUtf8), std::move(document));
  PaneResult result;
  result.document_ = std::move(document);
  result.document_->LoadStored(utf8);
  result.units_ = result.document_->Units();
  return result;
}

PaneResult::PaneResult(Text text, std::shared_ptr<PaneDocument> document)
    : document_(std::move(document)), units_(static_cast<std::int64_t>(text.size())) {
  if (document_) {
    document_->Load(text);
  } else {
    text_ = std::move(text);
  }
}

void PaneResult::WriteTo(Pane& pane) {
  if (document_) {
    pane.setDocument(*document_);
  } else {
    pane.setText(text_);
  }
}

std::optional<PaneResult> ResultOfUtf8(const PaneRead& read, const std::shared_ptr<PaneDocument>& document,
                                       const std::function<bool(std::string_view utf8, ByteOutput& out)>& run) {
  if (!document) return std::nullopt;
  std::optional<std::string> utf8 = read.Utf8();
  if (!utf8) return std::nullopt;
  std::string result;
  // Most results are about as long as their text; the pages of room that
  // are never written are never touched.
  result.reserve(utf8->size());
  {
    // The output holds runs of `utf8` until it is flushed.
    ByteOutput out([&](std::string_view piece) { result.append(piece); });
    if (!run(*utf8, out)) return std::nullopt;
    out.Flush();
  }
  utf8.reset();  // its room, for the document
  return PaneResult::FromUtf8(std::move(result), document);
}

std::shared_ptr<PaneDocument> ResultDocument(const OperationRunner& runner, std::int64_t size, Pane& pane) {
  // A result is about as long as its text: room for that many bytes at once,
  // made by the worker.
  return runner.runsApart(size)
             ? pane.makeDocumentApart(static_cast<std::size_t>(size), &OperationRunner::ReadInPlace)
             : nullptr;
}

}  // namespace molvek
