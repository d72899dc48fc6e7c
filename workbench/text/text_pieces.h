// A text read a piece at a time, for operations that walk a big text held in
// another form (a pane keeps its text as UTF-8) without a copy of the whole.
//
// A piece covers at least the units asked for and may hold a few more on
// either side (a reader that can only cut at character boundaries gives the
// whole character); it says where it starts.
//
//   ViewPieces p(u"abcdef");
//   p.Read(2, 4)  -> {start 2, units u"cd"}
#pragma once

#include "workbench/text/text.h"

#include <algorithm>
#include <cstdint>

namespace molvek {

// Units of a text from global position `start` on.
struct TextPiece {
  std::int64_t start = 0;
  TextView units;
};

class TextPieces {
 public:
  virtual ~TextPieces() = default;

  // Number of units of the whole text.
  [[nodiscard]] virtual std::int64_t Size() const = 0;
  // A piece with start <= from and start + units.size() >= to, for
  // 0 <= from <= to <= Size(); its units stay valid until the next Read.
  [[nodiscard]] virtual TextPiece Read(std::int64_t from, std::int64_t to) = 0;
};

// The pieces of a text that is in memory already: views, no copies.
class ViewPieces final : public TextPieces {
 public:
  explicit ViewPieces(TextView text) : text_(text) {}

  [[nodiscard]] std::int64_t Size() const override { return static_cast<std::int64_t>(text_.size()); }
  [[nodiscard]] TextPiece Read(std::int64_t from, std::int64_t to) override {
    from = std::clamp<std::int64_t>(from, 0, Size());
    to = std::clamp<std::int64_t>(to, from, Size());
    return {from, text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))};
  }

 private:
  TextView text_;
};

}  // namespace molvek
