// The system's code page for text files, standard input and output.
//
// On Linux that is UTF-8; a byte sequence that isn't valid UTF-8 is read as
// Windows-1252, so an old file from Windows keeps its accented letters and
// no byte is lost. Writing gives UTF-8 (a lone surrogate, which UTF-8 can't
// hold, is written as U+FFFD). On Windows both use the ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace molvek {

// Bytes of a file to text, in the system's code page (see above).
[[nodiscard]] std::u16string DecodeText(std::string_view bytes);

// Text to the bytes that are written to a file.
[[nodiscard]] std::string EncodeText(std::u16string_view text);

// True when EncodeText(DecodeText(bytes)) == bytes: the bytes already are
// what writing their text gives, so a caller may pass them through as they are.
[[nodiscard]] bool RoundTripsUnchanged(std::string_view bytes);

// EncodeText(DecodeText(bytes)), without the text between: bytes that round
// trip come back as they are, others are recoded in one pass.
[[nodiscard]] std::string RecodeText(std::string_view bytes);

// Which decoding `DecodeText` uses for these bytes. Either way every byte
// below 0x80 decodes to the one character of that code, and no other bytes
// give such a character, so a CR can be counted in the bytes.
enum class Encoding { Utf8, Windows1252 };
[[nodiscard]] Encoding DetectEncoding(std::string_view bytes);

// Bytes to text with the decoding `encoding`, which must be the one that
// `DetectEncoding` chose for a text that `bytes` is a part of, cut at
// character boundaries: so the parts of a text, decoded one by one, put
// together give `DecodeText` of the whole.
[[nodiscard]] std::u16string DecodeTextAs(std::string_view bytes, Encoding encoding);
// The same into `out`, replacing its text and reusing its storage.
void DecodeTextAs(std::string_view bytes, Encoding encoding, std::u16string& out);

// The number of UTF-16 units that `bytes` (a part that starts at a character
// boundary of a text detected as `encoding`) decodes to.
[[nodiscard]] std::size_t DecodedLength(std::string_view bytes, Encoding encoding);

// How many times `byte` occurs.
[[nodiscard]] std::size_t CountByte(std::string_view bytes, char byte);

// The two halves of the Linux codec, exposed for tests and for the panes.
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);
// UTF-8 to text, or nothing at the first byte sequence that isn't valid UTF-8.
[[nodiscard]] std::optional<std::u16string> TryDecodeUtf8(std::string_view bytes);
[[nodiscard]] std::u16string DecodeWindows1252(std::string_view bytes);
// EncodeUtf8(DecodeWindows1252(bytes)) in one pass.
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view bytes);
// Both into `out`, replacing its text and reusing its storage; false, with
// `out` undefined, for bytes that aren't valid UTF-8.
[[nodiscard]] bool DecodeUtf8Into(std::string_view bytes, std::u16string& out);
void DecodeWindows1252Into(std::string_view bytes, std::u16string& out);
[[nodiscard]] std::string EncodeUtf8(std::u16string_view text);

}  // namespace molvek
