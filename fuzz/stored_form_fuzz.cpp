// The stored form of a pane's text: any text stored against a plain writer
// of its rule and read back, stored in pieces as whole, and any bytes read
// against a plain reader, by every way the pane reads them (counts, places,
// pieces, fixes after an edit).
#include "fuzz/fuzz_input.h"
#include "platform/codec.h"
#include "unicode/utf8.h"
#include "workbench/pane/stored_form.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace molvek::fuzz {
namespace {

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The text the editor holds for `text`: every lone surrogate and every unit
// of a noncharacter made U+FFFD, one unit for one.
std::u16string EditorText(std::u16string_view text) {
  std::u16string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1])) {
      const char32_t c = 0x10000 + ((char32_t(out[i]) - 0xD800) << 10) + (char32_t(out[i + 1]) - 0xDC00);
      if (IsNoncharacter(c)) out[i] = out[i + 1] = 0xFFFD;
      ++i;
    } else if ((out[i] >= 0xD800 && out[i] <= 0xDFFF) || IsNoncharacter(out[i])) {
      out[i] = 0xFFFD;
    }
  }
  return out;
}

bool HoldsNoncharacter(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf16Character c = Utf16CharacterAt(text.data(), i, text.size());
    if (IsNoncharacter(c.code_point)) return true;
    i += c.units;
  }
  return false;
}

// The stored bytes by the rule, a unit at a time: a CR LF pair as it is, a
// lone CR as 0xFE, a lone LF as 0xFF, everything else the UTF-8 of the
// editor's text.
std::string PlainStored(std::u16string_view text) {
  const std::u16string held = EditorText(text);
  std::string out;
  for (std::size_t i = 0; i < held.size(); ++i) {
    const char16_t u = held[i];
    if (u == u'\r') {
      out.push_back(i + 1 < held.size() && held[i + 1] == u'\n' ? '\x0D' : '\xFE');
    } else if (u == u'\n') {
      out.push_back(i > 0 && held[i - 1] == u'\r' ? '\x0A' : '\xFF');
    } else {
      const std::size_t units = IsHigh(u) && i + 1 < held.size() && IsLow(held[i + 1]) ? 2 : 1;
      out += EncodeUtf8(held.substr(i, units));
      i += units - 1;
    }
  }
  return out;
}

// Stored bytes read by the rule: a 0x0A that follows no 0x0D (a soft break)
// is nothing; a well-formed character that is no noncharacter is itself; any
// other byte is one unit, 0xFE a CR, 0xFF an LF, the rest U+FFFD.
std::u16string PlainFromStored(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::u16string out;
  for (std::size_t i = 0; i < bytes.size();) {
    if (p[i] == 0x0A && (i == 0 || p[i - 1] != 0x0D)) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(p + i, bytes.size() - i);
    if (length > 0 && !IsNoncharacter(Utf8CodePoint(p + i, length))) {
      char16_t units[2];
      out.append(units, PutUtf16(Utf8CodePoint(p + i, length), units));
      i += length;
    } else {
      out.push_back(p[i] == 0xFE ? u'\r' : p[i] == 0xFF ? u'\n' : u'\xFFFD');
      ++i;
    }
  }
  return out;
}

void CheckText(std::u16string_view text, std::size_t piece_units) {
  const std::string stored = ToStored(text);
  CheckEqual(stored, PlainStored(text), "ToStored against the rule");
  CheckEqual(StoredSize(text), stored.size(), "StoredSize");
  CheckEqual(FromStored(stored), EditorText(text), "FromStored(ToStored(text))");
  const StoredCounts counts = CountStored(stored);
  CheckEqual(counts.units, static_cast<std::int64_t>(text.size()), "stored units");
  CheckEqual(counts.crs, static_cast<std::int64_t>(std::count(text.begin(), text.end(), u'\r')), "stored CRs");
  Check(StoredFixes(stored, 0, stored.size()).empty(), "a stored text needs no fix");

  std::string in_pieces;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = PieceEnd(text, from, piece_units);
    Check(end > from && end <= text.size(), "PieceEnd moves on within the text");
    Check(!SplitsSurrogatePair(text, end), "PieceEnd splits no surrogate pair");
    Check(!(end > 0 && end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n'),
          "PieceEnd splits no CR LF pair");
    AppendStored(text, from, end, in_pieces);
    from = end;
  }
  CheckEqual(in_pieces, stored, "stored in pieces as whole");

  std::string back = stored;
  StoredBreaksToBytesInPlace(back);
  CheckEqual(back, EncodeUtf8(EditorText(text)), "StoredBreaksToBytesInPlace gives the UTF-8 of the text");

  if (!IsWellFormed(text)) return;
  std::string in_place = EncodeUtf8(text);
  const std::string before = in_place;
  const bool stored_in_place = StoreUtf8InPlace(in_place);
  CheckEqual(stored_in_place, !HoldsNoncharacter(text), "StoreUtf8InPlace refuses noncharacters only");
  CheckEqual(in_place, stored_in_place ? stored : before, "StoreUtf8InPlace's bytes");
}

void CheckBytes(std::string_view bytes, std::int64_t units_asked, std::int64_t read_from, std::int64_t read_to) {
  const std::u16string text = PlainFromStored(bytes);
  CheckEqual(FromStored(bytes), text, "FromStored against the plain reader");
  const StoredCounts counts = CountStored(bytes);
  CheckEqual(counts.units, static_cast<std::int64_t>(text.size()), "CountStored's units");
  CheckEqual(counts.crs, static_cast<std::int64_t>(std::count(text.begin(), text.end(), u'\r')),
             "CountStored's CRs");
  const auto size = static_cast<std::int64_t>(text.size());

  const StoredPlace place = StoredPlaceOfUnits(bytes, units_asked);
  CheckEqual(StoredOffsetOfUnits(bytes, units_asked), place.offset, "StoredOffsetOfUnits is the place's offset");
  Check(place.offset <= bytes.size(), "the place lies within the bytes");
  CheckEqual(CountStored(bytes.substr(0, place.offset)).units, place.units, "the units before the place");
  const std::int64_t wanted = std::clamp<std::int64_t>(units_asked, 0, size);
  const bool inside_pair = wanted > 0 && wanted < size && IsHigh(text[wanted - 1]) && IsLow(text[wanted]);
  CheckEqual(place.units, inside_pair ? wanted - 1 : wanted, "the place is at the units asked for");

  const std::int64_t asked = std::clamp<std::int64_t>(units_asked, 0, size + 4);
  std::vector<char16_t> out(static_cast<std::size_t>(asked) + 1);
  const StoredPlace decoded = DecodeStoredUnits(bytes, asked, out.data());
  Check(decoded.units >= std::min(asked, size) && decoded.units <= asked + 1, "DecodeStoredUnits writes enough");
  CheckEqual(std::u16string_view(out.data(), static_cast<std::size_t>(decoded.units)),
             std::u16string_view(text).substr(0, static_cast<std::size_t>(decoded.units)),
             "DecodeStoredUnits against the plain reader");
  CheckEqual(CountStored(bytes.substr(0, decoded.offset)).units, decoded.units, "DecodeStoredUnits' offset");

  StoredPieces pieces(bytes, size);
  for (int round = 0; round < 3; ++round) {
    const std::int64_t from = std::clamp<std::int64_t>(read_from + round * 7, 0, size);
    const std::int64_t to = std::clamp<std::int64_t>(read_to + round * 5, from, size);
    const TextPiece piece = pieces.Read(from, to);
    Check(piece.start <= from && piece.start + static_cast<std::int64_t>(piece.units.size()) >= to,
          "a piece covers what was asked for");
    CheckEqual(piece.units,
               std::u16string_view(text).substr(static_cast<std::size_t>(piece.start), piece.units.size()),
               "a piece's units");
  }

  // The soft breaks the bytes hold stay soft breaks through the fixes.
  std::vector<std::size_t> soft;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) soft.push_back(i);
  std::string fixed(bytes);
  for (const StoredFix& fix : StoredFixes(fixed, 0, fixed.size(), soft)) fixed[fix.offset] = fix.byte;
  Check(StoredFixes(fixed, 0, fixed.size(), soft).empty(), "fixed bytes need no more fixes");
  CheckEqual(FromStored(fixed), text, "fixes change no character");
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  const auto piece_units = provider.ConsumeIntegralInRange<std::size_t>(1, 80);
  const auto units_asked = provider.ConsumeIntegralInRange<std::int64_t>(-2, 300);
  const auto read_from = provider.ConsumeIntegralInRange<std::int64_t>(-2, 300);
  const auto read_to = provider.ConsumeIntegralInRange<std::int64_t>(-2, 400);
  if (provider.ConsumeBool()) {
    CheckText(DrawText(provider, 2048), piece_units);
  } else {
    CheckBytes(provider.ConsumeRemainingBytesAsString(), units_asked, read_from, read_to);
  }
  return 0;
}
