// Replacing a whole file with new bytes, on the system's own calls (no Qt),
// so that every count is checked and no failure goes unreported.
//
// The usual way is a temporary file in the same folder, written in full,
// synced, given the old file's owner, group and mode, and renamed over the
// old one: a failure at any step removes the temporary file and leaves the
// old file byte for byte. Where a rename would change what the file is (it
// has more than one hard link, its owner can't be given to a new file, or
// its folder can't be written while the file can), the file is written in
// place instead: its old bytes are first copied to a backup in the user's
// cache folder (BackupFolder), then the new bytes are written, the rest cut
// off and synced; the backup is removed once the file is whole, and named
// in the reason when it is not.
//
// A target that exists and is not a regular file (a folder, a device, a
// pipe) is refused; a symbolic link is followed and the file it names is
// replaced (on Windows only a real symbolic link, never a .lnk shortcut).
#pragma once

#include "platform/file_bytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace molvek {

struct SaveResult {
  bool ok = false;
  bool cancelled = false;  // the progress callback asked to stop; the old file stays
  std::string reason;      // the system's reason when not ok and not cancelled
};

// Replaces the file at `path` with `bytes`.
[[nodiscard]] SaveResult SaveFileBytes(const std::filesystem::path& path, std::string_view bytes,
                                       const FileProgress& progress = {});

// The same with the bytes given in pieces, written one after the other.
[[nodiscard]] SaveResult SaveFileBytes(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                                       const FileProgress& progress = {});

// The same with the bytes made while the file is written: `next` gives each
// piece in turn (valid until it is called again), then the empty view.
[[nodiscard]] SaveResult SaveFileBytes(const std::filesystem::path& path,
                                       const std::function<std::string_view()>& next);

// Gives the next piece to write, or nothing after the last one. An empty
// piece asks `progress` of SavePieces once more, so that a giver that can't
// make the rest (its source failed) can stop the save there, as a Cancel.
using NextPiece = std::function<std::optional<std::string_view>()>;

// What the overloads above call: the pieces `next` gives, `total` bytes in
// all for what `progress` is told (0 when not known).
[[nodiscard]] SaveResult SavePieces(const std::filesystem::path& path, const NextPiece& next, std::int64_t total,
                                    const FileProgress& progress);

// Where a file written in place keeps its old bytes until it is whole:
// molvek/ in XDG_CACHE_HOME, else in ~/.cache; on Windows in %LOCALAPPDATA%.
[[nodiscard]] std::filesystem::path BackupFolder();

// The file a path names after following its symbolic links (the path itself
// when it is none, or names nothing yet).
[[nodiscard]] std::filesystem::path FollowLinks(const std::filesystem::path& path);

// Why a path that exists can't be read or replaced as a file ("it is a
// folder", "it is not a regular file"), or empty when it can. Follows links.
[[nodiscard]] std::string NotARegularFileReason(const std::filesystem::path& path);

}  // namespace molvek
