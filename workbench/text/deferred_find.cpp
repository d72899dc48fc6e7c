/*
 * Runs a search on lent text while its selections and replacements are only recorded, for ApplyTo
 * to replay on a pane in the same order. The views that DeferredText hands out share one
 * LentPieces, whose mutex lets Revoke or LetGo end the loan between reads; the next locked read
 * then throws WorkCancelled. Once a replacement is recorded the lent text is out of date, so
 * Pieces throws.
 */
#include "workbench/text/deferred_find.h"

#include "workbench/text/work.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace molvek {
namespace {

// A view of lent pieces for one search of the session.
class BorrowedPieces final : public TextPieces {
 public:
  explicit BorrowedPieces(LentPieces& text) : text_(text) {}
  [[nodiscard]] std::int64_t Size() const override { return text_.Size(); }
  [[nodiscard]] TextPiece Read(std::int64_t from, std::int64_t to) override { return text_.Read(from, to); }

 private:
  // Not owned, so a view must not outlive the shared LentPieces.
  LentPieces& text_;
};

}  // namespace

LentPieces::LentPieces(std::unique_ptr<TextPieces> text, std::int64_t piece_units)
    : text_(std::move(text)), size_(text_->Size()), piece_units_(std::max<std::int64_t>(piece_units, 1)) {}

TextPiece LentPieces::ReadLocked(std::int64_t from, std::int64_t to) {
  const std::lock_guard lock(mutex_);
  // Must come before text_ is used, which LetGo leaves null.
  if (revoked_) throw WorkCancelled();
  return text_->Read(from, to);
}

TextPiece LentPieces::Read(std::int64_t from, std::int64_t to) {
  from = std::clamp<std::int64_t>(from, 0, size_);
  to = std::clamp<std::int64_t>(to, from, size_);
  // Longer ranges take the lock once per piece, so that Revoke can get in between. With pieces of
  // 100 units, 200 units are one read.
  if (to - from <= 2 * piece_units_) return ReadLocked(from, to);
  // Piece after piece, each one going on where the one before ended.
  const Work& work = Work::Current();
  assembled_.clear();
  assembled_.reserve(static_cast<std::size_t>(to - from + 1));
  std::int64_t at = from;
  while (at < to) {
    work.ThrowIfCancelled();
    const TextPiece piece = ReadLocked(at, std::min(to, at + piece_units_));
    // A piece may start before `at`: one from 90 read at 100 loses its first 10 units.
    const auto skip = static_cast<std::size_t>(at - piece.start);
    if (piece.units.size() <= skip) break;  // the text ends early: nothing more to read
    assembled_ += piece.units.substr(skip);
    at = piece.start + static_cast<std::int64_t>(piece.units.size());
  }
  return {from, assembled_};
}

void LentPieces::Revoke() {
  const std::lock_guard lock(mutex_);
  revoked_ = true;
}

void LentPieces::LetGo() {
  // Declared outside the locked block, so both are freed after the mutex is released.
  std::unique_ptr<TextPieces> text;
  Text assembled;
  {
    const std::lock_guard lock(mutex_);
    revoked_ = true;
    text = std::move(text_);
    assembled.swap(assembled_);
  }
}

DeferredText::DeferredText(std::shared_ptr<LentPieces> text, TextSpan selection)
    : text_(std::move(text)), selection_(selection) {}

std::unique_ptr<TextPieces> DeferredText::Pieces(std::int64_t) const {
  if (edited_) throw std::logic_error("the text is read after an edit that is not made yet");
  return std::make_unique<BorrowedPieces>(*text_);
}

void DeferredText::Select(TextSpan span) {
  selection_ = span;
  steps_.emplace_back(span);
}

void DeferredText::ReplaceSelection(TextView text) {
  replaced_.push_back(selection_);
  // An empty selection behind the new text: 4 units put in at 5 leave it at 9.
  selection_ = {selection_.start + static_cast<std::int64_t>(text.size()), 0};
  edited_ = true;
  steps_.emplace_back(Text(text));
}

std::optional<DeferredEdit> DeferredText::Edit() const {
  // With exactly one replacement, the first Text step found below is the one that belongs to
  // replaced_.front().
  if (replaced_.size() != 1) return std::nullopt;
  for (const auto& step : steps_) {
    if (const auto* text = std::get_if<Text>(&step)) return DeferredEdit{replaced_.front(), *text};
  }
  return std::nullopt;
}

void DeferredText::ForgetEditText() {
  for (auto& step : steps_) {
    // Swapping gives the memory back, which clear() need not do. The step stays as an empty text,
    // so Edit and ApplyTo have to come first.
    if (auto* text = std::get_if<Text>(&step)) Text().swap(*text);
  }
}

void DeferredText::ApplyTo(SearchableText& pane) const {
  for (const auto& step : steps_) {
    if (const auto* span = std::get_if<TextSpan>(&step)) {
      pane.Select(*span);
    } else {
      pane.ReplaceSelection(std::get<Text>(step));
    }
  }
}

}  // namespace molvek
