// Reading and replacing whole files, with the system's reason on failure.
//
// Saving writes a temporary file in the same folder and renames it over the
// old one, so a failure half way leaves the old file whole. A target that
// exists and is not a regular file (a folder, a device) is refused; a
// symbolic link is followed and the file it names is replaced.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace molvek {

struct FileResult {
  bool ok = false;
  QString reason;  // the system's reason when not ok, for the message box
};

// The whole file as bytes, or nothing with the reason.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const QString& path, QString* reason);

// Replaces the file at `path` with `bytes` (see above).
[[nodiscard]] FileResult SaveFileBytes(const QString& path, std::string_view bytes);

}  // namespace molvek
