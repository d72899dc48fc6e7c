// Line operations on the UTF-8 bytes of a text, without decoding it: the
// same results, byte for byte, as encoding what the UTF-16 operations give
// on the decoded text. They take valid UTF-8 only (a caller checks the
// whole source first); CR and LF are single bytes there and never part of
// another character, so a text's lines can be cut in its bytes.
//
// The lines are those of the line model (lines.h): the pieces between CR LF
// pairs, the piece behind the last pair only when `CountLines` counts it,
// and one empty line more for each line `CountLines` counts beyond the
// pieces (lone CRs). `Utf8LineWalker` gives exactly `LineWalker`'s lines.
//
// The results go to a `ByteOutput`, which gathers what it is given into
// large writes and passes runs of the source that follow each other as one
// piece, with no copy.
//
//   Utf8RemoveRepeatedLines("a\r\na\r\nb", "", out)   writes "a\r\nb\r\n"
//   Utf8PrefixLines("a\r\nb\r\n", "x", out)           writes "xa\r\nxb\r\n"
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace molvek {

inline constexpr std::string_view kUtf8LineBreak = "\r\n";

// Gathers the bytes of a result and gives them to `write` in large pieces.
// `AppendSource` takes a view into a source that outlives the output: views
// that follow each other in it are joined, and a long run is written as it
// stands rather than copied.
class ByteOutput {
 public:
  using Write = std::function<void(std::string_view)>;
  explicit ByteOutput(Write write);
  ByteOutput(const ByteOutput&) = delete;
  ByteOutput& operator=(const ByteOutput&) = delete;
  ~ByteOutput();

  void Append(std::string_view bytes) {
    if (!run_.empty()) FlushRun();
    if (bytes.size() > kCapacity - used_) {
      AppendLarge(bytes);
      return;
    }
    std::char_traits<char>::copy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void AppendSource(std::string_view bytes) {
    if (!run_.empty() && bytes.data() == run_.data() + run_.size()) {
      run_ = std::string_view(run_.data(), run_.size() + bytes.size());
      return;
    }
    if (!run_.empty()) FlushRun();
    run_ = bytes;
  }
  // Gives everything held to `write`.
  void Flush();
  // True once anything was appended.
  [[nodiscard]] bool Wrote() const { return wrote_ || used_ > 0 || !run_.empty(); }

 private:
  static constexpr std::size_t kCapacity = std::size_t{1} << 18;
  // Past this size a run of the source is written as it stands.
  static constexpr std::size_t kDirectRun = std::size_t{1} << 14;
  void FlushRun();
  void FlushBuffer();
  void AppendLarge(std::string_view bytes);

  Write write_;
  std::string buffer_;
  std::size_t used_ = 0;
  std::string_view run_;
  bool wrote_ = false;
};

// The lines of a UTF-8 text, as `LineWalker` gives them for its UTF-16 text.
class Utf8LineWalker {
 public:
  explicit Utf8LineWalker(std::string_view text);

  // Stores the next line in `line` and returns true, or returns false at the
  // end. `with_break` is the line and the CR LF behind it where the source
  // has one, else the line alone.
  bool Next(std::string_view& line, std::string_view& with_break);

  // Lines not yet given by `Next`.
  [[nodiscard]] std::int64_t Remaining() const;
  // The number of lines in all: `CountLines` of the decoded text.
  [[nodiscard]] std::int64_t Count() const { return count_; }
  // The text up to and behind its last CR LF pair, every line of which is a
  // piece followed by CR LF; the lines after it are the rest of the text
  // (when `LinesAfterBody` is at least 1) and then empty lines.
  [[nodiscard]] std::string_view Body() const { return text_.substr(0, body_end_); }
  [[nodiscard]] std::int64_t LinesAfterBody() const { return lines_after_; }

 private:
  std::string_view text_;
  std::size_t body_end_ = 0;
  std::int64_t lines_after_ = 0;
  std::int64_t count_ = 0;
  std::int64_t pairs_ = 0;  // the lines of the body
  std::size_t pos_ = 0;
  std::int64_t given_pairs_ = 0;
  std::int64_t given_after_ = 0;
};

// The byte form of the line operations: `text` and `other` valid UTF-8,
// `other` the operation's second input (a fragment, a key, a second text)
// or ignored. Each writes exactly the UTF-8 of what its UTF-16 twin gives
// and returns true, or returns false having written nothing when it can't
// (the caller then takes the UTF-16 path).

// RemoveRepeatedLines (line_filters.h).
bool Utf8RemoveRepeatedLines(std::string_view text, std::string_view other, ByteOutput& out);
// RemoveLinesWith, `other` the key: the key and the text lowered with the
// letter case of letter_case.h, ASCII a block at a time.
bool Utf8RemoveLinesWith(std::string_view text, std::string_view other, ByteOutput& out);
// CollectLinesWith (line_filters.h), `other` the key; false for a key with
// a CR or LF, which an occurrence across lines could match.
bool Utf8CollectLinesWith(std::string_view text, std::string_view other, ByteOutput& out);
// JoinLines (line_layout.h), InsertEmptyLines (line_insert.h),
// RemoveRightSpaces (line_cleanup.h), RemoveLeftSpaces (left_spaces.h).
bool Utf8JoinLines(std::string_view text, std::string_view other, ByteOutput& out);
bool Utf8InsertEmptyLines(std::string_view text, std::string_view other, ByteOutput& out);
bool Utf8RemoveRightSpaces(std::string_view text, std::string_view other, ByteOutput& out);
bool Utf8RemoveLeftSpaces(std::string_view text, std::string_view other, ByteOutput& out);
// PrefixLines and SuffixLines (line_insert.h), `other` the fragment.
bool Utf8PrefixLines(std::string_view text, std::string_view other, ByteOutput& out);
bool Utf8SuffixLines(std::string_view text, std::string_view other, ByteOutput& out);
// NumberLines (line_cleanup.h).
bool Utf8NumberLines(std::string_view text, std::string_view other, ByteOutput& out);
// RemoveEmptyLines (line_cleanup.h).
bool Utf8RemoveEmptyLines(std::string_view text, std::string_view other, ByteOutput& out);
// InterleaveLines (line_layout.h), `other` the second text.
bool Utf8InterleaveLines(std::string_view text, std::string_view other, ByteOutput& out);
// ExtractAlternateLines (line_layout.h) for kOdd and kEven.
bool Utf8OddLines(std::string_view text, std::string_view other, ByteOutput& out);
bool Utf8EvenLines(std::string_view text, std::string_view other, ByteOutput& out);
// LowerInPlace and UpperInPlace (letter_case.h).
bool Utf8Lower(std::string_view text, std::string_view other, ByteOutput& out);
bool Utf8Upper(std::string_view text, std::string_view other, ByteOutput& out);
// SeparatorsToLines (replace.h).
bool Utf8SeparatorsToLines(std::string_view text, std::string_view other, ByteOutput& out);

}  // namespace molvek
