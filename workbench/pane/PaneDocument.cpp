#include "workbench/pane/PaneDocument.h"

#include "workbench/pane/scintilla_loader.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/parallel_sort.h"
#include "workbench/text/work.h"

#include <algorithm>
#include <new>
#include <string>

namespace molvek {
namespace {

// Text goes into the document in pieces of this many units or bytes (about
// 10 ms each), with a check for Cancel between two of them. With no line
// index to keep, pieces cost what one insertion of the whole would.
constexpr std::size_t kLoadPieceUnits = std::size_t{1} << 20;
constexpr std::size_t kLoadPieceBytes = std::size_t{4} << 20;

// Bytes held whole, for the position index.
class HeldBytes final : public StoredSource {
 public:
  explicit HeldBytes(std::string_view bytes) : bytes_(bytes) {}
  [[nodiscard]] std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
  [[nodiscard]] unsigned char ByteAt(std::int64_t position) const override {
    return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(position)]);
  }
  [[nodiscard]] StoredCounts Count(std::int64_t from, std::int64_t to) const override {
    return CountStored(Slice(from, to), AfterCr(from));
  }
  [[nodiscard]] StoredPlace PlaceOfUnits(std::int64_t from, std::int64_t to, std::int64_t units) const override {
    return StoredPlaceOfUnits(Slice(from, to), units, AfterCr(from));
  }

 private:
  [[nodiscard]] std::string_view Slice(std::int64_t from, std::int64_t to) const {
    return bytes_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  [[nodiscard]] bool AfterCr(std::int64_t position) const { return position > 0 && ByteAt(position - 1) == 0x0D; }

  std::string_view bytes_;
};

// The stored bytes of `text` (AppendStored), a long one converted in parts,
// each on a thread of its own: some 3 ns a unit, 0.3 s for 100 MB in one.
std::vector<std::string> StoredInParts(TextView text) {
  constexpr std::size_t kPartUnits = std::size_t{1} << 16;
  const std::size_t parts =
      std::clamp<std::size_t>(text.size() / kPartUnits, 1, std::min<std::size_t>(UsableCores(), 8));
  std::vector<std::size_t> bounds{0};
  for (std::size_t i = 1; i < parts; ++i)
    bounds.push_back(std::max(bounds.back(), PieceEnd(text, 0, text.size() / parts * i)));
  bounds.push_back(text.size());
  std::vector<std::string> stored(parts);
  RunTasks(parts, [&](std::size_t i) { AppendStored(text, bounds[i], bounds[i + 1], stored[i]); });
  return stored;
}

}  // namespace

std::atomic<int> PaneDocument::live_{0};

PaneDocument::PaneDocument(ScintillaLoader* loader, SoftRows rows) : loader_(loader), rows_(rows) { ++live_; }

PaneDocument::~PaneDocument() {
  if (loader_ == nullptr) return;
  loader_->Release();
  --live_;
}

void PaneDocument::Add(std::string_view bytes) {
  if (bytes.empty()) return;
  if (loader_->AddData(bytes.data(), static_cast<std::ptrdiff_t>(bytes.size())) != 0) throw std::bad_alloc();
}

void PaneDocument::Load(TextView text) {
  // A line to be shown in rows goes in with its soft breaks, stored whole.
  if (MayHaveLongRow(text, rows_.threshold)) {
    LoadStored(ToStored(text));
    return;
  }
  const Work& work = Work::Current();
  std::string piece;
  for (std::size_t from = 0; from < text.size();) {
    work.ThrowIfCancelled();
    const std::size_t to = PieceEnd(text, from, kLoadPieceUnits);
    piece.clear();
    AppendStored(text, from, to, piece);
    Add(piece);
    from = to;
  }
  units_ = static_cast<std::int64_t>(text.size());
  crs_ = static_cast<std::int64_t>(std::count(text.begin(), text.end(), kCR));
  loaded_ = true;
}

void PaneDocument::LoadStored(std::string_view stored) {
  std::string with_rows;
  if (HasRowLongerThan(stored, rows_.threshold)) {
    with_rows = WithSoftBreaks(stored, rows_, &soft_breaks_);
    stored = with_rows;
  }
  LoadInRows(stored);
}

void PaneDocument::LoadInRows(std::string_view stored, bool in_one) {
  const Work& work = Work::Current();
  StoredCounts counts;
  // Cut before a byte that starts a character, and counted knowing the byte
  // before: each piece counts as it does in the whole.
  for (std::size_t from = 0; from < stored.size();) {
    work.ThrowIfCancelled();
    const std::size_t to = StoredPieceEnd(stored, from, kLoadPieceBytes);
    const std::string_view piece = stored.substr(from, to - from);
    const StoredCounts piece_counts = CountStored(piece, from > 0 && stored[from - 1] == '\r');
    counts.units += piece_counts.units;
    counts.crs += piece_counts.crs;
    if (!in_one) Add(piece);
    from = to;
  }
  if (in_one) {
    work.ThrowIfCancelled();
    Add(stored);
  }
  units_ = counts.units;
  crs_ = counts.crs;
  loaded_ = true;
}

PaneDocument::ByteSpan PaneDocument::SpanOfUnits(std::string_view stored, std::int64_t from, std::int64_t length) {
  const StoredPlace start = StoredPlaceOfUnits(stored, from);
  const bool after_cr = start.offset > 0 && stored[start.offset - 1] == '\r';
  return {start.offset, start.offset + StoredOffsetOfUnits(stored.substr(start.offset), length, after_cr)};
}

void PaneDocument::LoadReplaced(std::string stored, ByteSpan replaced, std::int64_t from, TextView inserted,
                                PositionIndex& positions) {
  const std::vector<std::string> parts = StoredInParts(inserted);
  const std::string_view before = std::string_view(stored).substr(0, replaced.from);
  const std::string_view after = std::string_view(stored).substr(replaced.to);
  std::string edited;
  std::size_t size = before.size() + after.size();
  for (const std::string& part : parts) size += part.size();
  edited.reserve(size);
  edited += before;
  for (const std::string& part : parts) edited += part;
  const std::size_t seams[] = {before.size(), edited.size()};
  edited += after;
  stored = std::string();
  // The bytes on both sides of each seam: a CR or LF there is lone or part of
  // a line break by its new neighbour.
  for (const std::size_t seam : seams) {
    for (const StoredFix& fix : StoredFixes(edited, seam == 0 ? 0 : seam - 1, seam + 1))
      edited[fix.offset] = fix.byte;
  }
  // Rows put in here, so that the index is cut on the bytes the document holds.
  if (HasRowLongerThan(edited, rows_.threshold)) edited = WithSoftBreaks(edited, rows_, &soft_breaks_);
  (void)positions.PositionOfUnits(HeldBytes(edited), from + static_cast<std::int64_t>(inserted.size()));
  // The document may have been made without room: added in one, it makes
  // room for all at once, where a piece at a time grows it, a copy each time.
  LoadInRows(edited, true);
}

void* PaneDocument::TakeDocument() {
  void* document = loader_->ConvertToDocument();
  loader_ = nullptr;
  --live_;
  return document;
}

}  // namespace molvek
