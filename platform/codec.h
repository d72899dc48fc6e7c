// The system's code page for text files, standard input and output.
//
// On Linux that is UTF-8; a byte sequence that isn't valid UTF-8 is read as
// Windows-1252, so an old file from Windows keeps its accented letters and
// no byte is lost. Writing gives UTF-8 (a lone surrogate, which UTF-8 can't
// hold, is written as U+FFFD). On Windows both use the ANSI code page with
// the system's own tables; a character that the code page lacks is written
// as '?', never as a look-alike (a fullwidth '%' stays out of a batch file).
// A Windows whose ANSI code page is UTF-8 follows the Linux rules.
#pragma once

#include "platform/file_bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace molvek {

// Bytes of a file to text, in the system's code page (see above).
[[nodiscard]] std::u16string DecodeText(std::string_view bytes);

// Text to the bytes that are written to a file.
[[nodiscard]] std::string EncodeText(std::u16string_view text);

// The same in pieces of a megabyte, telling `progress` how many bytes (for
// EncodeText: characters) of how many are done after each; nothing once it
// returns false. The result is that of the whole at once.
[[nodiscard]] std::optional<std::u16string> DecodeText(std::string_view bytes, const FileProgress& progress);
[[nodiscard]] std::optional<std::string> EncodeText(std::u16string_view text, const FileProgress& progress);

// True when EncodeText(DecodeText(bytes)) == bytes: the bytes already are
// what writing their text gives, so a caller may pass them through as they are.
[[nodiscard]] bool RoundTripsUnchanged(std::string_view bytes);

// EncodeText(DecodeText(bytes)), without the text between: bytes that round
// trip come back as they are, others are recoded in one pass.
[[nodiscard]] std::string RecodeText(std::string_view bytes);

// Which decoding `DecodeText` uses for these bytes: Utf8 or Windows1252 on
// Linux (and on a Windows whose ANSI code page is UTF-8), AnsiCodePage on
// other Windows systems (on Linux it reads as Windows-1252). In each, CR and
// LF are the bytes 13 and 10 and never part of another character (the second
// byte of a double-byte character is 0x40 or more), so a CR can be counted
// in the bytes.
enum class Encoding { kUtf8, kWindows1252, kAnsiCodePage };
[[nodiscard]] Encoding DetectEncoding(std::string_view bytes);
// What DetectEncoding gives for bytes that are valid UTF-8 or not, for
// callers that checked them a block at a time (Utf8BlockCheck).
[[nodiscard]] Encoding EncodingOfBytes(bool valid_utf8);

// A part of a text detected as `encoding`, which starts and ends at
// character boundaries, decoded as `DecodeText` decodes the whole.
[[nodiscard]] std::u16string DecodeAs(std::string_view bytes, Encoding encoding);
// The same into `out`, replacing its text and reusing its storage.
void DecodeAs(std::string_view bytes, Encoding encoding, std::u16string& out);

// Where to cut `bytes` (a text detected as `encoding`) at or before `to`
// without splitting a character, given that `from` < `to` is a character
// boundary: the last boundary in (from, to], or the end of the character at
// `from` when that one reaches past `to`.
//
//   CharacterBoundaryBefore("a\xC3\xA9b", 0, 2, Encoding::kUtf8) == 1
[[nodiscard]] std::size_t CharacterBoundaryBefore(std::string_view bytes, std::size_t from, std::size_t to,
                                                  Encoding encoding);

// The number of UTF-16 units that `bytes` (a part that starts at a character
// boundary of a text detected as `encoding`) decodes to.
[[nodiscard]] std::size_t DecodedLength(std::string_view bytes, Encoding encoding);

// How many times `byte` occurs.
[[nodiscard]] std::size_t CountByte(std::string_view bytes, char byte);

// The two halves of the Linux codec, exposed for tests and for the panes.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);
// IsValidUtf8 of bytes given a block at a time, cut anywhere (a character
// may begin in one block and end in a later one):
//   Utf8BlockCheck check; check.Take(a); check.Take(b);
//   check.Finish() == IsValidUtf8(a + b)
class Utf8BlockCheck {
 public:
  void Take(std::string_view block);
  // Whether every byte given so far, with nothing more to come, is UTF-8.
  [[nodiscard]] bool Finish() const;
  // False once a byte given can't be UTF-8, whatever comes after it.
  [[nodiscard]] bool StillValid() const { return valid_; }

 private:
  bool valid_ = true;
  // A character the last block ended in: its lead byte and up to three
  // continuation bytes, checked once the byte behind them is known.
  std::string open_;
};
// UTF-8 to text, or nothing at the first byte sequence that isn't valid UTF-8.
[[nodiscard]] std::optional<std::u16string> TryDecodeUtf8(std::string_view bytes);
[[nodiscard]] std::u16string DecodeWindows1252(std::string_view bytes);
// Where a block of a stream may be cut so that no character goes on past
// the cut: before the lead byte of a character that may go on past the
// block's end (a character is at most four bytes; one that ends there is
// cut before too), else the block's size.
[[nodiscard]] std::size_t Utf8CutBeforeOpenCharacter(std::string_view block);
// `CharacterBoundaryBefore` for UTF-8.
[[nodiscard]] std::size_t Utf8BoundaryBefore(std::string_view bytes, std::size_t from, std::size_t to);
// EncodeUtf8(DecodeWindows1252(bytes)) in one pass, through a table; runs of
// ASCII sixteen bytes at a time (thirty-two with AVX2).
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view bytes);
// The same into `out`, replacing its text and reusing its storage: a big
// text recoded a slice at a time (any byte is a character boundary).
void Windows1252ToUtf8Into(std::string_view bytes, std::string& out);
// Past its end, the room Windows1252ToUtf8At may write into.
inline constexpr std::size_t kWindows1252Utf8Slack = 32;
// The room Windows1252ToUtf8At needs for `n` bytes: three for each at most.
[[nodiscard]] constexpr std::size_t Windows1252Utf8Room(std::size_t n) { return 3 * n + kWindows1252Utf8Slack; }
// The same in one pass into `out`, which has Windows1252Utf8Room(bytes.size())
// bytes of room; how many it wrote. Blocks of a stream are recoded so.
[[nodiscard]] std::size_t Windows1252ToUtf8At(std::string_view bytes, char* out);
// Both into `out`, replacing its text and reusing its storage; false, with
// `out` undefined, for bytes that aren't valid UTF-8.
[[nodiscard]] bool DecodeUtf8Into(std::string_view bytes, std::u16string& out);
void DecodeWindows1252Into(std::string_view bytes, std::u16string& out);
[[nodiscard]] std::string EncodeUtf8(std::u16string_view text);

}  // namespace molvek
