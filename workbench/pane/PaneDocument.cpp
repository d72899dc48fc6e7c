#include "workbench/pane/PaneDocument.h"

#include "workbench/pane/scintilla_loader.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/work.h"

#include <new>
#include <string>
#include <utility>

namespace molvek {
namespace {

// Text goes into the document in pieces of this many units or bytes (about
// 10 ms each), with a check for Cancel between two of them. With no line
// index to keep, pieces cost what one insertion of the whole would.
constexpr std::size_t kLoadPieceUnits = std::size_t{1} << 20;
constexpr std::size_t kLoadPieceBytes = std::size_t{4} << 20;

}  // namespace

std::atomic<int> PaneDocument::live_{0};

PaneDocument::PaneDocument(ScintillaLoader* loader, SoftRows rows, std::int64_t position_block)
    : loader_(loader), rows_(rows), positions_(position_block) {
  ++live_;
}

PaneDocument::~PaneDocument() {
  if (loader_ == nullptr) return;
  ReleaseLoader(loader_);
  --live_;
}

// The bytes pass once: the position index's checkpoints are cut as they
// are counted.
StoredCounts PaneDocument::Add(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (AddToLoader(loader_, bytes.data(), static_cast<std::ptrdiff_t>(bytes.size())) != 0) throw std::bad_alloc();
  return positions_.Add(bytes);
}

void PaneDocument::Load(TextView text) {
  // A line to be shown in rows goes in with its soft breaks, stored whole.
  if (MayHaveLongRow(text, rows_.threshold)) {
    LoadStored(ToStored(text));
    return;
  }
  const Work& work = Work::Current();
  std::string piece;
  StoredCounts counts;
  for (std::size_t from = 0; from < text.size();) {
    work.ThrowIfCancelled();
    const std::size_t to = PieceEnd(text, from, kLoadPieceUnits);
    piece.clear();
    AppendStored(text, from, to, piece);
    const StoredCounts piece_counts = Add(piece);
    counts.units += piece_counts.units;
    counts.crs += piece_counts.crs;
    from = to;
  }
  units_ = counts.units;
  crs_ = counts.crs;
  loaded_ = true;
}

void PaneDocument::LoadStored(std::string_view stored) {
  std::string with_rows;
  if (HasRowLongerThan(stored, rows_.threshold)) {
    with_rows = WithSoftBreaks(stored, rows_, &soft_breaks_);
    stored = with_rows;
  }
  const Work& work = Work::Current();
  StoredCounts counts;
  // Cut before a byte that starts a character: each piece counts as it
  // does in the whole.
  for (std::size_t from = 0; from < stored.size();) {
    work.ThrowIfCancelled();
    const std::size_t to = StoredPieceEnd(stored, from, kLoadPieceBytes);
    const StoredCounts piece_counts = Add(stored.substr(from, to - from));
    counts.units += piece_counts.units;
    counts.crs += piece_counts.crs;
    from = to;
  }
  units_ = counts.units;
  crs_ = counts.crs;
  loaded_ = true;
}

ScintillaLoader* PaneDocument::TakeLoader() {
  --live_;
  return std::exchange(loader_, nullptr);
}

}  // namespace molvek
