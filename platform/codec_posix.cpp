// The POSIX code page: UTF-8, with Windows-1252 for files that aren't UTF-8.
#include "platform/codec.h"

namespace molvek {

Encoding DetectEncoding(std::string_view bytes) {
  return IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

std::u16string DecodeText(std::string_view bytes) {
  if (auto text = TryDecodeUtf8(bytes)) return std::move(*text);
  return DecodeWindows1252(bytes);
}

std::string EncodeText(std::u16string_view text) { return EncodeUtf8(text); }

}  // namespace molvek
