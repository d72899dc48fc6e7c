// Dirshow's cut: from its first argument to the path the shell is asked to open.
// A folder that exists is opened as it is (PathToOpen); the cut below is
// for every other path.
//
// The argument is kept to at most 255 characters. If what is left holds a
// dot anywhere (in any part, not only the last), characters are removed from
// its end until it ends with the separator, which stays: a file's path, or
// any path with a dotted folder in it, becomes the folder before its last
// separator. A path with a dot and no separator at all is left as it is
// (the cut never runs past the start).
//
//   CutPath("C:\\Docs\\report.txt", '\\') == "C:\\Docs\\"
//   CutPath("C:\\My.Docs\\sub", '\\')     == "C:\\My.Docs\\"
//   CutPath("C:\\Docs", '\\')             == "C:\\Docs"
//   CutPath("report.txt", '\\')           == "report.txt"
#pragma once

#include <bitset>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace dirshow {

inline constexpr std::size_t kMaxPathCharacters = 255;

// How a character is counted for the 255-character limit: one byte each (an
// ANSI code page), or one UTF-8 sequence each (Linux), so a cut never splits
// a letter; a byte that can't start a sequence belongs to the one before it.
// kDoubleByte is an ANSI code page of Japanese, Chinese or Korean Windows: a
// lead byte and the byte after it are one character, whose second byte may
// be the separator's code and is then no separator. The limit there is 255
// bytes (the path's buffer holds no more), and a character is never halved.
enum class Characters { kBytes, kUtf8, kDoubleByte };

// The bytes that start a two-byte character, for Characters::kDoubleByte.
using LeadBytes = std::bitset<256>;

// The first `limit` characters of `argument` (bytes, for kDoubleByte).
[[nodiscard]] std::string_view KeepCharacters(std::string_view argument, std::size_t limit, Characters characters,
                                              const LeadBytes& lead_bytes = {});

// The path the shell is asked to open for `argument` (see above).
//
//   With 0x95 a lead byte (Japanese), "C:\\x.y\\\x95\\" ends in one character, 0x95 0x5C:
//   CutPath("C:\\x.y\\\x95\\", '\\', Characters::kDoubleByte, lead_bytes) == "C:\\x.y\\"
[[nodiscard]] std::string CutPath(std::string_view argument, char separator,
                                  Characters characters = Characters::kBytes, const LeadBytes& lead_bytes = {});

// Whether a path names a folder that exists (the system's answer, in shell.h).
using FolderTest = std::function<bool(const std::string& path)>;

// The path to open for `argument`: kept to its 255 characters, then as it is
// when it names an existing folder (a dot in a folder's name is no file's
// extension), otherwise cut as CutPath cuts it.
//
//   with /home/u/my.dir/sub a folder:
//   PathToOpen("/home/u/my.dir/sub", '/', ...)      == "/home/u/my.dir/sub"
//   PathToOpen("/home/u/my.dir/notes.txt", '/', ...) == "/home/u/my.dir/"
[[nodiscard]] std::string PathToOpen(std::string_view argument, char separator, Characters characters,
                                     const LeadBytes& lead_bytes, const FolderTest& is_folder);

}  // namespace dirshow
