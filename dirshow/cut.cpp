/*
 * Shortens a path to a character limit and, where it holds a dot, cuts it back to its last
 * separator. PathToOpen limits the argument, asks whether the result is a folder, and otherwise
 * hands it to CutPath. The character mode decides how far each step through the bytes goes, so
 * that both cuts fall between characters.
 */
#include "dirshow/cut.h"

namespace dirshow {
namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The cast matters where char is signed: 0x95 would otherwise become a negative number and a huge
// index.
bool IsLeadByte(const LeadBytes& lead_bytes, char c) { return lead_bytes[static_cast<unsigned char>(c)]; }

// The end of the double-byte code page character that starts at `i`.
std::size_t DoubleByteCharacterEnd(std::string_view text, std::size_t i, const LeadBytes& lead_bytes) {
  // A lead byte at the very end has no partner and counts as one byte, so the result never passes
  // text.size().
  return (IsLeadByte(lead_bytes, text[i]) && i + 1 < text.size()) ? i + 2 : i + 1;
}

std::string_view KeepDoubleByteCharacters(std::string_view argument, std::size_t limit,
                                          const LeadBytes& lead_bytes) {
  std::size_t kept = 0;
  while (kept < argument.size()) {
    const std::size_t end = DoubleByteCharacterEnd(argument, kept, lead_bytes);
    // With a limit of 255 and 254 bytes kept, a two-byte character would end at 256, so it is left
    // out whole.
    if (end > limit) break;
    kept = end;
  }
  return argument.substr(0, kept);
}

// Where the last separator character of `path` starts, or npos.
std::size_t LastSeparator(std::string_view path, char separator, Characters characters,
                          const LeadBytes& lead_bytes) {
  // In UTF-8 an ASCII separator never occurs inside a longer sequence, so a plain search will do.
  // Double-byte text must be walked from the front, since a byte alone doesn't show whether it is
  // a second half.
  if (characters != Characters::kDoubleByte) return path.rfind(separator);
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i = DoubleByteCharacterEnd(path, i, lead_bytes)) {
    if (path[i] == separator) last = i;
  }
  return last;
}

}  // namespace

std::string_view KeepCharacters(std::string_view argument, std::size_t limit, Characters characters,
                                const LeadBytes& lead_bytes) {
  if (characters == Characters::kBytes) return argument.substr(0, limit);
  if (characters == Characters::kDoubleByte) return KeepDoubleByteCharacters(argument, limit, lead_bytes);
  std::size_t started = 0;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if (i == 0 || !IsUtf8Continuation(argument[i])) {
      // Stops at the start of the character after the last one allowed, so continuation bytes stay
      // with their letter: "aéb" with a limit of 2 keeps 3 bytes.
      if (started == limit) return argument.substr(0, i);
      ++started;
    }
  }
  return argument;
}

std::string CutPath(std::string_view argument, char separator, Characters characters,
                    const LeadBytes& lead_bytes) {
  std::string_view path = KeepCharacters(argument, kMaxPathCharacters, characters, lead_bytes);
  // A dot is never the second byte of a double-byte character (those are 0x40 and up).
  if (path.find('.') != std::string_view::npos) {
    const std::size_t last_separator = LastSeparator(path, separator, characters, lead_bytes);
    if (last_separator != std::string_view::npos) path = path.substr(0, last_separator + 1);
  }
  return std::string(path);
}

std::string PathToOpen(std::string_view argument, char separator, Characters characters,
                       const LeadBytes& lead_bytes, const FolderTest& is_folder) {
  const std::string kept(KeepCharacters(argument, kMaxPathCharacters, characters, lead_bytes));
  // The folder test gets the shortened path, the same one that is returned, and is not asked about
  // an empty one.
  if (!kept.empty() && is_folder(kept)) return kept;
  return CutPath(kept, separator, characters, lead_bytes);
}

}  // namespace dirshow
