// The codec in pieces, for the windows' work off the GUI thread: a piece
// ends at a character boundary (bytes) or never between the halves of a
// surrogate pair (text), so the pieces join to what the whole gives.
#include "platform/codec.h"

#include <algorithm>

namespace molvek {
namespace {

constexpr std::size_t kPiece = std::size_t{1} << 20;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::optional<std::u16string> DecodeText(std::string_view bytes, const FileProgress& progress) {
  const Encoding encoding = DetectEncoding(bytes);
  const auto total = static_cast<std::int64_t>(bytes.size());
  if (progress && !progress(0, total)) return std::nullopt;
  std::u16string text;
  text.reserve(bytes.size());  // never fewer bytes than UTF-16 units; saves a counting pass
  std::u16string piece;
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t to = CharacterBoundaryBefore(bytes, from, std::min(bytes.size(), from + kPiece), encoding);
    DecodeAs(bytes.substr(from, to - from), encoding, piece);
    text += piece;
    from = to;
    if (progress && !progress(static_cast<std::int64_t>(from), total)) return std::nullopt;
  }
  return text;
}

std::optional<std::string> EncodeText(std::u16string_view text, const FileProgress& progress) {
  const auto total = static_cast<std::int64_t>(text.size());
  if (progress && !progress(0, total)) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t from = 0; from < text.size();) {
    std::size_t to = std::min(text.size(), from + kPiece);
    if (to < text.size() && IsHighSurrogate(text[to - 1]) && IsLowSurrogate(text[to])) ++to;
    bytes += EncodeText(text.substr(from, to - from));
    from = to;
    if (progress && !progress(static_cast<std::int64_t>(from), total)) return std::nullopt;
  }
  return bytes;
}

}  // namespace molvek
