// The Windows code page: the ANSI code page (GetACP) through the system's
// tables, MultiByteToWideChar and WideCharToMultiByte with CP_ACP. Where the
// ANSI code page is UTF-8, the Linux rules: UTF-8, or Windows-1252 for bytes
// that aren't UTF-8, so no byte is lost.
#include "platform/codec.h"
#include "unicode/utf8.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/windows_api.h"

namespace molvek {
namespace {

// The conversions take int lengths: big texts go through in pieces of this
// size, cut at character boundaries.
constexpr std::size_t kPiece = std::size_t{1} << 24;
static_assert(kPiece <= INT_MAX / 2);

struct AnsiCodePage {
  bool utf8 = false;
  std::size_t max_char_size = 1;        // bytes of the longest character
  bool double_byte = false;             // Japanese, Chinese, Korean: lead bytes start two-byte characters
  std::array<bool, 256> lead_byte{};    // by byte value, when double_byte
  bool every_byte_round_trips = false;  // a single-byte page that gives each byte back
};

bool RoundTripsEachByte() {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t unit = 0;
    if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &unit, 1) != 1) return false;
    char back = 0;
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &unit, 1, &back, 1, nullptr, &lossy) != 1 || lossy ||
        back != byte) {
      return false;
    }
  }
  return true;
}

const AnsiCodePage& ThisCodePage() {
  static const AnsiCodePage page = [] {
    AnsiCodePage p;
    p.utf8 = GetACP() == CP_UTF8;
    if (p.utf8) return p;
    CPINFO info{};
    p.max_char_size = GetCPInfo(CP_ACP, &info) ? std::max<UINT>(info.MaxCharSize, 1) : 2;
    p.double_byte = p.max_char_size > 1;
    if (p.double_byte) {
      for (int b = 0; b < 256; ++b)
        p.lead_byte[static_cast<std::size_t>(b)] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b));
    } else {
      p.every_byte_round_trips = RoundTripsEachByte();
    }
    return p;
  }();
  return page;
}

bool IsLeadByte(const AnsiCodePage& page, char byte) {
  return page.double_byte && page.lead_byte[static_cast<unsigned char>(byte)];
}

// The end of the character that starts at `i`.
std::size_t CharacterEnd(const AnsiCodePage& page, std::string_view bytes, std::size_t i) {
  return (IsLeadByte(page, bytes[i]) && i + 1 < bytes.size()) ? i + 2 : i + 1;
}

std::size_t AnsiBoundaryBefore(std::string_view bytes, std::size_t from, std::size_t to) {
  const AnsiCodePage& page = ThisCodePage();
  if (!page.double_byte) return to;
  std::size_t cut = from;
  while (cut < to) {
    const std::size_t end = CharacterEnd(page, bytes, cut);
    if (end > to) break;
    cut = end;
  }
  return cut > from ? cut : CharacterEnd(page, bytes, from);
}

// Calls `convert(from, to)` for pieces of at most kPiece units of `size`,
// each ending where `boundary(from, to)` says.
template <typename Boundary, typename Convert>
void InPieces(std::size_t size, Boundary boundary, Convert convert) {
  for (std::size_t from = 0; from < size;) {
    const std::size_t to = size - from <= kPiece ? size : boundary(from, from + kPiece);
    convert(from, to);
    from = to;
  }
}

std::u16string DecodeAnsi(std::string_view bytes) {
  // One UTF-16 unit per byte at most: an ANSI code page has no character
  // outside the Basic Multilingual Plane.
  std::u16string text(bytes.size(), u'\0');
  std::size_t written = 0;
  InPieces(
      bytes.size(), [&](std::size_t from, std::size_t to) { return AnsiBoundaryBefore(bytes, from, to); },
      [&](std::size_t from, std::size_t to) {
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data() + from, static_cast<int>(to - from),
                                          reinterpret_cast<wchar_t*>(text.data() + written),
                                          static_cast<int>(text.size() - written));
        written += static_cast<std::size_t>(std::max(n, 0));
      });
  text.resize(written);
  return text;
}

std::string EncodeAnsi(std::u16string_view text) {
  std::string bytes;
  bytes.resize(text.size() * ThisCodePage().max_char_size);
  std::size_t written = 0;
  InPieces(
      text.size(),
      [&](std::size_t, std::size_t to) {
        // Never between the two halves of a surrogate pair.
        return SplitsSurrogatePair(text, to) ? to - 1 : to;
      },
      [&](std::size_t from, std::size_t to) {
        const int n =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(text.data() + from),
                                static_cast<int>(to - from), bytes.data() + written,
                                static_cast<int>(std::min(bytes.size() - written, std::size_t{INT_MAX})), nullptr,
                                nullptr);
        written += static_cast<std::size_t>(std::max(n, 0));
      });
  bytes.resize(written);
  return bytes;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) == 0; });
}

}  // namespace

Encoding DetectEncoding(std::string_view bytes) {
  if (!ThisCodePage().utf8) return Encoding::kAnsiCodePage;
  return IsValidUtf8(bytes) ? Encoding::kUtf8 : Encoding::kWindows1252;
}

Encoding EncodingOfBytes(bool valid_utf8) {
  if (!ThisCodePage().utf8) return Encoding::kAnsiCodePage;
  return valid_utf8 ? Encoding::kUtf8 : Encoding::kWindows1252;
}

std::u16string DecodeText(std::string_view bytes) { return DecodeAs(bytes, DetectEncoding(bytes)); }

std::string EncodeText(std::u16string_view text) {
  return ThisCodePage().utf8 ? EncodeUtf8(text) : EncodeAnsi(text);
}

bool RoundTripsUnchanged(std::string_view bytes) {
  const AnsiCodePage& page = ThisCodePage();
  if (page.utf8) return IsValidUtf8(bytes);
  if (page.every_byte_round_trips || IsAscii(bytes)) return true;
  return EncodeAnsi(DecodeAnsi(bytes)) == bytes;
}

std::string RecodeText(std::string_view bytes) {
  if (ThisCodePage().utf8) return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
  if (RoundTripsUnchanged(bytes)) return std::string(bytes);
  return EncodeAnsi(DecodeAnsi(bytes));
}

void DecodeAs(std::string_view bytes, Encoding encoding, std::u16string& out) {
  switch (encoding) {
    case Encoding::kUtf8:
      if (DecodeUtf8Into(bytes, out)) return;
      [[fallthrough]];
    case Encoding::kWindows1252: DecodeWindows1252Into(bytes, out); return;
    case Encoding::kAnsiCodePage: break;
  }
  out = DecodeAnsi(bytes);
}

std::u16string DecodeAs(std::string_view bytes, Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      if (auto text = TryDecodeUtf8(bytes)) return std::move(*text);
      return DecodeWindows1252(bytes);
    case Encoding::kWindows1252: return DecodeWindows1252(bytes);
    case Encoding::kAnsiCodePage: break;
  }
  return DecodeAnsi(bytes);
}

std::size_t CharacterBoundaryBefore(std::string_view bytes, std::size_t from, std::size_t to, Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8: return Utf8BoundaryBefore(bytes, from, to);
    case Encoding::kWindows1252: return to;
    case Encoding::kAnsiCodePage: break;
  }
  return AnsiBoundaryBefore(bytes, from, to);
}

}  // namespace molvek
