// The codec on any bytes: the whole-text forms against each other, against a
// plain decoder of UTF-8 written from its table of well-formed sequences,
// against the forms in pieces, and the way back from any UTF-16 text.
#include "fuzz/fuzz_input.h"
#include "platform/codec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace molvek::fuzz {
namespace {

// UTF-8 decoded one sequence at a time by the table of well-formed byte
// sequences, or nothing at the first ill-formed one.
std::optional<std::u16string> PlainUtf8Decode(std::string_view bytes) {
  std::u16string out;
  std::size_t i = 0;
  // Past the end this gives -1, which lies in none of the ranges below, so a sequence cut short is
  // ill-formed without a length check of its own. The cast keeps bytes from 0x80 up positive.
  auto at = [&](std::size_t k) -> int { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : -1; };
  auto in = [](int b, int lo, int hi) { return b >= lo && b <= hi; };
  while (i < bytes.size()) {
    const int b0 = at(i), b1 = at(i + 1), b2 = at(i + 2), b3 = at(i + 3);
    char32_t c;
    std::size_t n;
    if (b0 < 0x80) {
      c = static_cast<char32_t>(b0), n = 1;
    } else if (in(b0, 0xC2, 0xDF) && in(b1, 0x80, 0xBF)) {
      // C3 A9 gives (3 << 6) | 0x29 = U+00E9. Leads C0 and C1 are left out because they could only
      // spell ASCII in two bytes.
      c = ((b0 & 0x1F) << 6) | (b1 & 0x3F), n = 2;
    } else if (((b0 == 0xE0 && in(b1, 0xA0, 0xBF)) || (in(b0, 0xE1, 0xEC) && in(b1, 0x80, 0xBF)) ||
                (b0 == 0xED && in(b1, 0x80, 0x9F)) || (in(b0, 0xEE, 0xEF) && in(b1, 0x80, 0xBF))) &&
               in(b2, 0x80, 0xBF)) {
      // E2 82 AC gives U+20AC. After E0 the second byte starts at A0, which shuts out longer
      // spellings of values under U+0800; after ED it ends at 9F, which shuts out the surrogates.
      c = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F), n = 3;
    } else if (((b0 == 0xF0 && in(b1, 0x90, 0xBF)) || (in(b0, 0xF1, 0xF3) && in(b1, 0x80, 0xBF)) ||
                (b0 == 0xF4 && in(b1, 0x80, 0x8F))) &&
               in(b2, 0x80, 0xBF) && in(b3, 0x80, 0xBF)) {
      // After F0 the second byte starts at 90, so the value is at least U+10000; after F4 it ends
      // at 8F, so it is at most U+10FFFF.
      c = ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F), n = 4;
    } else {
      return std::nullopt;
    }
    if (c >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200,
      // give DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += n;
  }
  return out;
}

// Takes any bytes, valid or not, with the plain decoder as the judge. The two cuts may lie past
// the end or in the wrong order; they serve both the block check and the boundary check further
// down.
void CheckBytes(std::string_view bytes, std::size_t cut_from, std::size_t cut_to) {
  const std::optional<std::u16string> plain = PlainUtf8Decode(bytes);
  CheckEqual(IsValidUtf8(bytes), plain.has_value(), "IsValidUtf8 against the plain decoder");
  // The same bytes in three blocks, cut where the input says.
  Utf8BlockCheck blocks;
  const std::size_t first = std::min(cut_from, bytes.size());
  // Keeps the cuts in order and inside the bytes: for 10 bytes with cuts 64 and 5, both become 10,
  // so the first block is everything and the others are empty. A cut may fall inside a character,
  // which the block check has to carry over.
  const std::size_t second = std::clamp(cut_to, first, bytes.size());
  blocks.Take(bytes.substr(0, first));
  blocks.Take(bytes.substr(first, second - first));
  blocks.Take(bytes.substr(second));
  CheckEqual(blocks.Finish(), plain.has_value(), "Utf8BlockCheck against the plain decoder");
  const std::optional<std::u16string> utf8 = TryDecodeUtf8(bytes);
  Check(utf8.has_value() == plain.has_value(), "TryDecodeUtf8 fails where the plain decoder does");
  // The check above stops the run when only one side has a value, so the plain result can be read
  // here.
  if (utf8) CheckEqual(*utf8, *plain, "TryDecodeUtf8 against the plain decoder");
  std::u16string into = u"left over";
  CheckEqual(DecodeUtf8Into(bytes, into), plain.has_value(), "DecodeUtf8Into's answer");
  // What the string holds after a failed decoding is not checked.
  if (plain) CheckEqual(into, *plain, "DecodeUtf8Into against the plain decoder");

  const Encoding encoding = DetectEncoding(bytes);
  CheckEqual(encoding == Encoding::kUtf8, plain.has_value(), "DetectEncoding says UTF-8 for valid UTF-8 only");
  const std::u16string text = DecodeText(bytes);
  const std::u16string windows = DecodeWindows1252(bytes);
  CheckEqual(text, plain ? *plain : windows, "DecodeText is UTF-8, else Windows-1252");
  CheckEqual(windows.size(), bytes.size(), "Windows-1252 gives a unit per byte");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    // The sizes were found equal above, so the index is valid in both.
    if (b < 0x80 || b >= 0xA0) Check(windows[i] == b, "Windows-1252 is Latin-1 outside 80..9F");
  }
  std::u16string windows_into = u"left over";
  DecodeWindows1252Into(bytes, windows_into);
  CheckEqual(windows_into, windows, "DecodeWindows1252Into against DecodeWindows1252");
  CheckEqual(DecodeAs(bytes, encoding), text, "DecodeAs the detected encoding");
  CheckEqual(DecodedLength(bytes, encoding), text.size(), "DecodedLength");

  const std::string encoded = EncodeText(text);
  CheckEqual(EncodeUtf8(text), encoded, "EncodeText is UTF-8");
  // Holds for invalid UTF-8 too: there the text came from Windows-1252, and the answer must still
  // match what encoding it gives.
  CheckEqual(RoundTripsUnchanged(bytes), encoded == bytes, "RoundTripsUnchanged");
  CheckEqual(RecodeText(bytes), encoded, "RecodeText against decoding and encoding");
  const std::string recoded = Windows1252ToUtf8(bytes);
  CheckEqual(recoded, EncodeUtf8(windows), "Windows1252ToUtf8 against decoding and encoding");
  std::string recoded_into = "left over";
  Windows1252ToUtf8Into(bytes, recoded_into);
  CheckEqual(recoded_into, recoded, "Windows1252ToUtf8Into");
  // The room is worked out from the byte count alone, so it must cover the longest result. The
  // call gets a bare pointer, and the length it returns trims the string.
  std::string recoded_at(Windows1252Utf8Room(bytes.size()), '\0');
  recoded_at.resize(Windows1252ToUtf8At(bytes, recoded_at.data()));
  CheckEqual(recoded_at, recoded, "Windows1252ToUtf8At");
  // A CR byte is never part of a longer UTF-8 sequence, so the counts agree under either encoding.
  CheckEqual(CountByte(bytes, '\r'), static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\r')),
             "CR counted in the bytes as in the text");

  // Cut where CharacterBoundaryBefore says, the two parts decode to the whole.
  if (cut_from < cut_to && cut_to <= bytes.size()) {
    // `from` must be a boundary: the last one at or before cut_from (0 when
    // the first character reaches past it).
    std::size_t from = cut_from == 0 ? 0 : CharacterBoundaryBefore(bytes, 0, cut_from, encoding);
    Check(from > 0 || cut_from == 0, "CharacterBoundaryBefore moves on");
    // With a first character of three bytes and cut_from 1, the boundary found lies past cut_from,
    // so the start falls back to 0.
    if (from > cut_from) from = 0;
    if (from < cut_to) {
      const std::size_t cut = CharacterBoundaryBefore(bytes, from, cut_to, encoding);
      // The cut is held to the end of the bytes and not to cut_to, since a character that starts
      // at the boundary may reach past cut_to.
      Check(cut > from && cut <= bytes.size(), "the cut lies after `from`");
      if (encoding == Encoding::kUtf8)
        CheckEqual(Utf8BoundaryBefore(bytes, from, cut_to), cut, "Utf8BoundaryBefore");
      // The parts are decoded with the encoding of the whole, not detected again: in C3 A9 FF the
      // whole is Windows-1252, but C3 A9 alone would pass for UTF-8.
      const std::u16string head = DecodeAs(bytes.substr(0, cut), encoding);
      const std::u16string tail = DecodeAs(bytes.substr(cut), encoding);
      CheckEqual(head + tail, text, "the parts of a cut decode to the whole");
      CheckEqual(DecodedLength(bytes.substr(cut), encoding), tail.size(), "DecodedLength of a part");
      std::u16string reused = u"left over";
      DecodeAs(bytes.substr(cut), encoding, reused);
      CheckEqual(reused, tail, "DecodeAs into a string");
    }
  }

  // The forms in pieces give the whole at once.
  const std::optional<std::u16string> in_pieces =
      DecodeText(bytes, [](std::int64_t, std::int64_t) { return true; });
  // The callback answers true each time, so the work is never told to stop and a result must come
  // back; the next check reads it.
  Check(in_pieces.has_value(), "DecodeText in pieces finishes");
  CheckEqual(*in_pieces, text, "DecodeText in pieces");
  const std::optional<std::string> out_pieces = EncodeText(text, [](std::int64_t, std::int64_t) { return true; });
  Check(out_pieces.has_value(), "EncodeText in pieces finishes");
  CheckEqual(*out_pieces, encoded, "EncodeText in pieces");
}

// Takes any UTF-16, lone surrogates included, and goes the other way: encode first, then decode.
void CheckText(std::u16string_view text) {
  const std::string bytes = EncodeUtf8(text);
  const std::optional<std::u16string> back = TryDecodeUtf8(bytes);
  Check(back.has_value(), "any text encodes to valid UTF-8");
  CheckEqual(*back, WellFormed(std::u16string(text)), "a text comes back with lone surrogates as U+FFFD");
  CheckEqual(RecodeText(bytes), bytes, "encoded text round trips unchanged");
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  // The cuts are drawn before the kind of input is chosen, so both kinds lay out their numbers
  // alike; a text leaves the cuts unused.
  const std::size_t cut_from = provider.ConsumeIntegralInRange<std::size_t>(0, 64);
  const std::size_t cut_to = provider.ConsumeIntegralInRange<std::size_t>(0, 128);
  const bool as_text = provider.ConsumeBool();
  if (as_text) {
    CheckText(DrawText(provider, 4096));
  } else {
    // Raw bytes, without the mapping DrawText applies, so ill-formed sequences reach the decoders.
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    CheckBytes(bytes, cut_from, cut_to);
  }
  return 0;
}
