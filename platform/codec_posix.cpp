// The POSIX code page: UTF-8, with Windows-1252 for files that aren't UTF-8.
#include "platform/codec.h"

namespace molvek {

Encoding DetectEncoding(std::string_view bytes) {
  return IsValidUtf8(bytes) ? Encoding::kUtf8 : Encoding::kWindows1252;
}

Encoding EncodingOfBytes(bool valid_utf8) { return valid_utf8 ? Encoding::kUtf8 : Encoding::kWindows1252; }

std::u16string DecodeText(std::string_view bytes) {
  if (auto text = TryDecodeUtf8(bytes)) return std::move(*text);
  return DecodeWindows1252(bytes);
}

void DecodeAs(std::string_view bytes, Encoding encoding, std::u16string& out) {
  if (encoding == Encoding::kUtf8 && DecodeUtf8Into(bytes, out)) return;
  DecodeWindows1252Into(bytes, out);
}

std::string EncodeText(std::u16string_view text) { return EncodeUtf8(text); }

// Valid UTF-8 holds no surrogate and no overlong form, so it decodes and
// encodes to itself; anything else went through Windows-1252.
bool RoundTripsUnchanged(std::string_view bytes) { return IsValidUtf8(bytes); }

std::u16string DecodeAs(std::string_view bytes, Encoding encoding) {
  if (encoding == Encoding::kUtf8) {
    if (auto text = TryDecodeUtf8(bytes)) return std::move(*text);
  }
  return DecodeWindows1252(bytes);
}

std::size_t CharacterBoundaryBefore(std::string_view bytes, std::size_t from, std::size_t to, Encoding encoding) {
  return encoding == Encoding::kUtf8 ? Utf8BoundaryBefore(bytes, from, to) : to;
}

std::string RecodeText(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

}  // namespace molvek
