// Starting other programs: detached, never waited for, with an argument
// list (never a shell string), so a folder with blanks or quotes reaches the
// program as one argument.
#pragma once

#include <QString>
#include <QStringList>

namespace molvek {

enum class WindowMode { kNormal, kMinimized };

struct StartResult {
  bool ok = false;
  QString reason;  // why the program could not start, for the message box
};

// Starts `program` with `arguments` in `working_folder` (empty: the current
// directory), detached. The window mode is a request the system may ignore.
[[nodiscard]] StartResult StartDetached(const QString& program, const QStringList& arguments,
                                        const QString& working_folder = QString(),
                                        WindowMode mode = WindowMode::kNormal);

// The executable suffix of the platform: ".exe" or empty.
[[nodiscard]] QString ExecutableSuffix();

// The path separator of the platform: '\' or '/'.
[[nodiscard]] QChar PathSeparator();

}  // namespace molvek
