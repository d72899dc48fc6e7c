// The bytes a pane's editor stores for a text, and the way back.
//
// The editor keeps UTF-8 and breaks its visible lines at every CR and every
// LF byte, so a pane stores a line break (CR LF) as it is, each lone CR as the
// byte 0xFE and each lone LF as the byte 0xFF: bytes that UTF-8 never holds,
// so the mapping is exact both ways and every stored CR LF pair is a real line
// break. A UTF-16 unit that the editor can't hold as a character of its own (a
// lone surrogate, or a unit of a noncharacter such as U+FFFF, between whose
// bytes the editor's caret could land) is stored as U+FFFD, one unit for one,
// so lengths and positions stay as they were.
//
//   ToStored(u"a\rb\r\nc\n") == "a\xFE" "b\r\nc\xFF"
//   FromStored("a\xFE" "b\r\nc\xFF") == u"a\rb\r\nc\n"
//
// Decoding follows the editor's own reading of its bytes: a byte that does not
// start a well-formed character counts as one unit, read as CR (0xFE), LF
// (0xFF) or U+FFFD.
//
// Soft breaks. The editor lays a whole line out on every paint and every key
// on it, which on a line of megabytes takes seconds; so a line longer than a
// threshold is shown cut into rows by soft breaks: 0x0A bytes that do not
// follow a 0x0D. The form above never holds such a byte (a lone LF is 0xFF),
// so every reading here takes it for nothing at all, no unit and no
// character; the editor starts a new visible line at it, and lays each row
// out by itself. A soft break never stands next to a 0x0D, 0x0A, 0xFE or
// 0xFF, nor inside a character. Bytes read from the middle need to know
// whether the byte before them is a 0x0D (`after_cr`): an 0x0A there is the
// LF of a line break, not a soft break.
//
//   FromStored("ab\ncd\r\ne") == u"abcd\r\ne"
#pragma once

#include "workbench/text/text.h"
#include "workbench/text/text_pieces.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace molvek {

inline constexpr unsigned char kStoredLoneCR = 0xFE;
inline constexpr unsigned char kStoredLoneLF = 0xFF;
inline constexpr unsigned char kSoftBreak = 0x0A;  // when it does not follow 0x0D

// Turns valid UTF-8 in place into the stored bytes of the text it encodes,
// when that keeps every byte but the lone CRs and LFs (0xFE, 0xFF): true
// then. A noncharacter (which the pane stores as U+FFFD) leaves the bytes as
// they were and gives false, for the caller to go through the text instead.
//
//   "a\rb\r\nc\n" -> "a\xFE" "b\r\nc\xFF"   "\xEF\xBF\xBF" (U+FFFF) -> false
[[nodiscard]] bool StoreUtf8InPlace(std::string& bytes);

// Number of bytes that `ToStored(text)` gives.
[[nodiscard]] std::size_t StoredSize(TextView text);

// Appends the stored bytes of text[from, to) to `out`. A CR or LF at an edge
// of the range is lone or not by the units of `text` just outside it, so a
// text stored in pieces gives the same bytes as stored whole. `from` and `to`
// must not fall between the two halves of a surrogate pair (`PieceEnd`).
void AppendStored(TextView text, std::size_t from, std::size_t to, std::string& out);

// The stored bytes of a whole text.
[[nodiscard]] std::string ToStored(TextView text);

// End of a piece of about `max_units` units that starts at `from`, moved so
// that it splits neither a surrogate pair nor a CR LF pair; at most text.size().
[[nodiscard]] std::size_t PieceEnd(TextView text, std::size_t from, std::size_t max_units);

// End of a piece of about `max_bytes` bytes of stored bytes that starts at
// `from`: moved on past continuation bytes, so that it ends before a byte
// that starts a character; at most bytes.size(). A piece may then start
// with the LF of a CR LF, which its readers tell by `after_cr`.
[[nodiscard]] std::size_t StoredPieceEnd(std::string_view bytes, std::size_t from, std::size_t max_bytes);

// Units and CR characters (0x0D and 0xFE) of stored bytes that start at a
// character boundary.
struct StoredCounts {
  std::int64_t units = 0;
  std::int64_t crs = 0;
};
[[nodiscard]] StoredCounts CountStored(std::string_view bytes, bool after_cr = false);

// Decodes stored bytes into `out`, which holds `CountStored(bytes).units`
// units; returns the number written.
std::size_t DecodeStored(std::string_view bytes, char16_t* out, bool after_cr = false);

// The text of stored bytes.
[[nodiscard]] Text FromStored(std::string_view bytes, bool after_cr = false);

// Turns stored bytes in place into the bytes of their text's characters: each
// lone CR and lone LF (0xFE, 0xFF) becomes the byte 13 or 10, every other
// byte stays. For stored bytes that are valid UTF-8 but for those two, and
// hold no soft break (TakeOutSoftBreaks), that is the UTF-8 of the text;
// FromStored gives the same text from both.
//
//   "a\xFE" "b\r\nc\xFF" -> "a\rb\r\nc\n"
void StoredBreaksToBytesInPlace(std::string& bytes);

// Offset of the byte after the first `units` units of `bytes`; a count that
// ends between the two units of a surrogate pair gives the start of that
// character, and more units than the bytes hold give bytes.size().
[[nodiscard]] std::size_t StoredOffsetOfUnits(std::string_view bytes, std::int64_t units, bool after_cr = false);

// A character boundary in stored bytes: its byte offset and the units before it.
struct StoredPlace {
  std::size_t offset = 0;
  std::int64_t units = 0;
};

// The boundary after the first `units` units of `bytes`, or the one just
// before when that count ends inside a surrogate pair (then `units` is one
// less); the end of the bytes when they hold fewer units.
[[nodiscard]] StoredPlace StoredPlaceOfUnits(std::string_view bytes, std::int64_t units, bool after_cr = false);

// Decodes whole characters from the start of `bytes` until at least `units`
// units are written (one more when the last is a surrogate pair) or the
// bytes end, into `out`, which holds `units` + 1; returns the bytes read and
// the units written.
StoredPlace DecodeStoredUnits(std::string_view bytes, std::int64_t units, char16_t* out, bool after_cr = false);

// A pane's stored text read in pieces of UTF-16 (text_pieces.h), decoded one
// piece at a time into a buffer of its own. Reads that go forward walk on
// from the last one; `near` is a known boundary to start from. The bytes must
// stay as they are while it is used.
class StoredPieces final : public TextPieces {
 public:
  StoredPieces(std::string_view bytes, std::int64_t units, StoredPlace near = {});

  [[nodiscard]] std::int64_t Size() const override { return units_; }
  [[nodiscard]] TextPiece Read(std::int64_t from, std::int64_t to) override;

 private:
  [[nodiscard]] StoredPlace PlaceAtOrBefore(std::int64_t units) const;
  [[nodiscard]] bool AfterCr(std::size_t offset) const;

  std::string_view bytes_;
  std::int64_t units_;
  std::vector<StoredPlace> places_;  // known boundaries, in order
  std::unique_ptr<char16_t[]> buffer_;
  std::size_t capacity_ = 0;
};

// Where rows go: a row (the bytes before a 0x0A, or before the end) longer than
// `threshold` bytes is cut about every `row` bytes. The figures are chosen by
// measuring (bench/README.md "A very long line in a pane"): the editor lays
// out a row in about 0.8 ms per KB, each key lays out the caret's row, and the
// first key after the caret moves lays out every row on screen, so a row of
// 256 bytes keeps even that one within a frame; the longest line left whole,
// 16 KB, takes about a frame a key.
struct SoftRows {
  std::size_t threshold = std::size_t{16} << 10;
  std::size_t row = 256;
};

// Whether a text may have a row of more than `threshold` bytes once stored:
// its stored bytes are at most three per unit, so such a row has more units
// than a third of it. True for some texts that have none; false only for
// texts that have none.
[[nodiscard]] bool MayHaveLongRow(TextView text, std::size_t threshold);

// Whether stored bytes hold a row of more than `limit` bytes; a look at about
// one byte in `limit` for bytes with short rows.
[[nodiscard]] bool HasRowLongerThan(std::string_view stored, std::size_t limit);

// The stored bytes with soft breaks put into every row longer than
// `rows.threshold`, a soft break about every `rows.row` bytes, where one
// fits; the last row of a line keeps at least half a row. Bytes without such
// a row come back as they are. The offsets of the soft breaks put in, in the
// result, are appended to `soft_breaks` when given. Needs no Qt and no
// editor: it can run on any thread.
//
//   WithSoftBreaks("abcdef", {4, 2}) == "ab\ncd\nef"
[[nodiscard]] std::string WithSoftBreaks(std::string_view stored, SoftRows rows,
                                         std::vector<std::int64_t>* soft_breaks = nullptr);

// Takes every soft break out of stored bytes, for writers that need the
// bytes of the text: the inverse of WithSoftBreaks.
void TakeOutSoftBreaks(std::string& stored);

// One byte that has to change for the stored form to be exact again.
struct StoredFix {
  std::size_t offset;
  char byte;
};

// The bytes in [from, to) of `bytes` that are not what `ToStored` gives for
// the text they read as: a CR (0x0D or 0xFE) is 0x0D exactly when an LF
// (0x0A or 0xFF) follows, an LF is 0x0A exactly when a CR precedes. The first
// and last byte of `bytes` only serve as neighbours when they lie outside
// [from, to). After an edit, the bytes around it are put right this way:
//
//   deleting X in "a" 0xFE "X" 0xFF "b" leaves 0xFE 0xFF side by side, which
//   read back as CR LF: the fixes make them 0x0D 0x0A, a line break that the
//   pane then shows as one.
//
// `soft_breaks` are the offsets in `bytes` of the soft breaks, in order: they
// are neither CR nor LF, and never change. Every other 0x0A counts as an LF
// here, as it is when an edit has just cut a line break in two.
[[nodiscard]] std::vector<StoredFix> StoredFixes(std::string_view bytes, std::size_t from, std::size_t to,
                                                 std::span<const std::size_t> soft_breaks = {});

}  // namespace molvek
