/*
 * Converts paths between bytes and UTF-16 by one escape rule in both directions, so that a name
 * read from the system can be handed back unchanged. PathToQString makes the escapes, and
 * PathBytes undoes them on the way to the system. ShownPath replaces them for display, after which
 * the text may no longer name the file.
 */
#include "platform/path_text.h"

#include "unicode/utf8.h"

namespace molvek {
namespace {

// The escapes lie among the low surrogates, so a unit in this range is an escape unless a high
// surrogate stands right before it.
constexpr char16_t kFirstEscape = 0xDC80;  // stands for the byte 0x80
constexpr char16_t kLastEscape = 0xDCFF;   // ... and 0xFF

bool IsEscape(char16_t unit) { return unit >= kFirstEscape && unit <= kLastEscape; }
bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(char32_t c, std::string& out) {
  unsigned char encoded[4];
  const unsigned char* end = PutUtf8(c, encoded);
  out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(end - encoded));
}

}  // namespace

QString PathToQString(std::string_view bytes) {
  std::u16string units;
  // Enough for the whole result: one byte gives one unit, and even a sequence of four bytes gives
  // just two.
  units.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(p + i, bytes.size() - i);
    if (length == 0) {  // a byte of no valid sequence: escaped on its own
      // The byte 0xFF becomes 0xDC80 + 0x7F = 0xDCFF. The sum relies on the byte being 0x80 or
      // more, which holds because an ASCII byte is a valid sequence by itself.
      units += static_cast<char16_t>(kFirstEscape + (p[i] - 0x80));
      ++i;
      continue;
    }
    char16_t pair[2];
    const char16_t* end = PutUtf16(Utf8CodePoint(p + i, length), pair);
    units.append(pair, static_cast<std::size_t>(end - pair));
    i += length;
  }
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

std::string PathBytes(const QString& path) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(path.size()));
  const auto* units = reinterpret_cast<const char16_t*>(path.utf16());
  const auto size = static_cast<std::size_t>(path.size());
  for (std::size_t i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    if (IsEscape(unit)) {
      bytes += static_cast<char>(0x80 + (unit - kFirstEscape));
    } else if (IsHighSurrogate(unit) && i + 1 < size && IsLowSurrogate(units[i + 1])) {
      // The pair D83D DC80 gives 0x10000 + 0xF400 + 0x80 = U+1F480. Its second half looks like an
      // escape, so both units have to be taken in one step.
      AppendUtf8(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00), bytes);
      ++i;
    } else {
      AppendUtf8(IsSurrogate(unit) ? kReplacementCharacter : unit, bytes);
    }
  }
  return bytes;
}

std::filesystem::path NativePathOf(const QString& path) {
#if defined(_WIN32)
  return std::filesystem::path(path.toStdWString());  // MinGW loses letters converting char16_t
#else
  return std::filesystem::path(PathBytes(path));
#endif
}

QString ShownPath(const QString& path) {
  QString shown = path;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const char16_t unit = shown[i].unicode();
    if (IsHighSurrogate(unit) && i + 1 < shown.size() && IsLowSurrogate(shown[i + 1].unicode())) {
      ++i;  // a character beyond U+FFFF, whose second half may look like an escape
    } else if (IsEscape(unit)) {
      shown[i] = QChar(QChar::ReplacementCharacter);
    }
  }
  return shown;
}

}  // namespace molvek
