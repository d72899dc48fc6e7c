// A pane's text and selection as the find session sees them, for the tests
// of the session.
#pragma once

#include "workbench/text/find_session.h"

#include <memory>
#include <utility>

namespace molvek::testing {

// A text with a selection, as a pane gives it to the session; it counts the
// edits, each of which a pane would undo in one step.
class FakePane final : public SearchableText {
 public:
  explicit FakePane(Text text, TextSpan selection = {}) : text_(std::move(text)), selection_(selection) {}

  [[nodiscard]] std::unique_ptr<TextPieces> Pieces(std::int64_t) const override {
    return std::make_unique<ViewPieces>(text_);
  }
  [[nodiscard]] TextSpan Selection() const override { return selection_; }
  void Select(TextSpan span) override { selection_ = span; }
  void ReplaceSelection(TextView text) override {
    text_.replace(static_cast<std::size_t>(selection_.start), static_cast<std::size_t>(selection_.length), text);
    selection_ = {selection_.start + static_cast<std::int64_t>(text.size()), 0};
    ++edits;
  }

  [[nodiscard]] const Text& text() const { return text_; }
  int edits = 0;

 private:
  Text text_;
  TextSpan selection_;
};

}  // namespace molvek::testing
