#include "workbench/pane/PaneDocument.h"

#include "workbench/pane/scintilla_loader.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/parallel_sort.h"
#include "workbench/text/work.h"

#include <algorithm>
#include <functional>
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

// `first` on this thread and `second` on another, both done on return;
// one after the other where there is one core, or where `apart` is false
// (work too small to be worth a thread).
void SideBySide(bool apart, const std::function<void()>& first, const std::function<void()>& second) {
  if (!apart || UsableCores() < 2) {
    first();
    second();
    return;
  }
  RunTasks(2, [&](std::size_t task) { task == 0 ? first() : second(); });
}

}  // namespace

std::atomic<int> PaneDocument::live_{0};

PaneDocument::PaneDocument(ScintillaLoader* loader, SoftRows rows, std::int64_t position_block)
    : loader_(loader), rows_(rows), positions_(position_block) {
  ++live_;
}

PaneDocument::PaneDocument(LoaderMaker make, SoftRows rows, std::int64_t position_block)
    : make_(std::move(make)), rows_(rows), positions_(position_block) {
  ++live_;
}

PaneDocument::~PaneDocument() {
  if (loader_ != nullptr) ReleaseLoader(loader_);
  if (!taken_) --live_;
}

ScintillaLoader* PaneDocument::Loader() {
  if (loader_ == nullptr && make_) loader_ = std::exchange(make_, nullptr)();
  if (loader_ == nullptr) throw std::bad_alloc();
  return loader_;
}

// The bytes go into the loader on this thread while another counts them
// and cuts the position index's checkpoints (a fifth of the editor's own
// time); a piece under a megabyte goes on one thread.
StoredCounts PaneDocument::Add(std::string_view bytes) {
  if (bytes.empty()) return {};
  ScintillaLoader* loader = Loader();
  StoredCounts counts;
  SideBySide(
      bytes.size() >= kLoadPieceBytes / 4,
      [&] {
        if (AddToLoader(loader, bytes.data(), static_cast<std::ptrdiff_t>(bytes.size())) != 0)
          throw std::bad_alloc();
      },
      [&] { counts = positions_.Add(bytes); });
  return counts;
}

void PaneDocument::Load(TextView text) {
  (void)Loader();  // made here, on the thread that fills it, even for no text
  // A line to be shown in rows goes in with its soft breaks, stored whole.
  if (MayHaveLongRow(text, rows_.threshold)) {
    LoadStored(ToStored(text));
    return;
  }
  const Work& work = Work::Current();
  // Each piece goes in while the next is converted.
  std::string piece;
  std::string next;
  std::size_t to = PieceEnd(text, 0, kLoadPieceUnits);
  AppendStored(text, 0, to, piece);
  StoredCounts counts;
  while (!piece.empty()) {
    work.ThrowIfCancelled();
    const std::size_t from = to;
    to = from < text.size() ? PieceEnd(text, from, kLoadPieceUnits) : from;
    next.clear();
    SideBySide(
        from < to,
        [&] {
          const StoredCounts piece_counts = Add(piece);
          counts.units += piece_counts.units;
          counts.crs += piece_counts.crs;
        },
        [&] { AppendStored(text, from, to, next); });
    std::swap(piece, next);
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
  LoadInRows(stored);
}

void PaneDocument::LoadInRows(std::string_view stored, bool in_one) {
  (void)Loader();
  const Work& work = Work::Current();
  StoredCounts counts;
  // Cut before a byte that starts a character: each piece counts as it
  // does in the whole.
  const std::size_t piece_bytes = in_one ? stored.size() : kLoadPieceBytes;
  for (std::size_t from = 0; from < stored.size();) {
    work.ThrowIfCancelled();
    const std::size_t to = StoredPieceEnd(stored, from, piece_bytes);
    const StoredCounts piece_counts = Add(stored.substr(from, to - from));
    counts.units += piece_counts.units;
    counts.crs += piece_counts.crs;
    from = to;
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

void PaneDocument::LoadReplaced(std::string stored, ByteSpan replaced, TextView inserted) {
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
  if (HasRowLongerThan(edited, rows_.threshold)) edited = WithSoftBreaks(edited, rows_, &soft_breaks_);
  // The document may have been made without room: added in one, it makes
  // room for all at once, where a piece at a time grows it, a copy each time.
  LoadInRows(edited, true);
}

ScintillaLoader* PaneDocument::TakeLoader() {
  ScintillaLoader* loader = Loader();
  loader_ = nullptr;
  --live_;
  taken_ = true;
  return loader;
}

}  // namespace molvek
