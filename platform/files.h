// Reading and replacing whole files, making and removing folders, each with
// the system's reason on failure: the QString face of file_bytes.h and
// save_file.h, which do the work on the system's own calls.
//
// Saving writes a temporary file in the same folder and renames it over the
// old one, or writes in place after a backup where a rename would change
// what the file is (save_file.h); any failure leaves the old file whole. A
// target that exists and is not a regular file (a folder, a device) is
// refused; a symbolic link is followed and the file it names is replaced.
// Reading, too, takes only regular files (a device or a pipe could block or
// never end).
#pragma once

#include "platform/file_bytes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace molvek {

struct FileResult {
  bool ok = false;
  bool cancelled = false;  // the progress callback asked to stop; nothing changed
  QString reason;          // the system's reason when not ok, for the message box
};

// The whole file as bytes, or nothing with the reason: ReadFileBytes of
// file_bytes.h for regular files only. When `progress` cancels, the result is
// nothing and the reason is left empty.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const QString& path, QString* reason,
                                                       const FileProgress& progress = {});

// Replaces the file at `path` with `bytes` (see above). When `progress`
// cancels, the old file stays as it was.
[[nodiscard]] FileResult SaveFileBytes(const QString& path, std::string_view bytes,
                                       const FileProgress& progress = {});

// The same with the bytes given in pieces, written one after the other, so a
// caller need not join a big text and its last line break.
[[nodiscard]] FileResult SaveFileBytes(const QString& path, std::span<const std::string_view> pieces,
                                       const FileProgress& progress = {});

// The same with the bytes made while the file is written: `next` gives each
// piece in turn (valid until it is called again), then the empty view. A
// piece that is empty ends the file, so a caller gives none in between.
[[nodiscard]] FileResult SaveFileBytes(const QString& path, const std::function<std::string_view()>& next);

// Makes one folder (its parent must exist).
[[nodiscard]] FileResult MakeFolder(const QString& path);

// Removes a folder if it is empty; a folder with anything in it stays.
[[nodiscard]] FileResult RemoveEmptyFolder(const QString& path);

}  // namespace molvek
