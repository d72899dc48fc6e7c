#include "platform/program_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace molvek {

bool IsWritableFolder(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

QString UserConfigFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("molvek"));
}

QString UserRuntimeFolder() {
  // Without the variable QStandardPaths would make a folder of its own in the
  // temporary folder and warn about it; the batch files are safe in the
  // temporary folder itself, since each gets a new name of its own.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return QDir::tempPath();
  // QStandardPaths takes the folder only when it is the user's own with mode
  // 0700 (else it gives a private folder of its own, or nothing).
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

ProgramFolders FoldersOfProgram(const QString& program_folder) {
  return {IsWritableFolder(program_folder), program_folder, UserConfigFolder(), UserRuntimeFolder()};
}

FileResult MakeFolderPath(const QString& folder) {
  const QFileInfo info(folder);
  if (info.isDir()) return {true, false, QString()};
  const QString parent = info.absolutePath();
  if (parent != info.absoluteFilePath() && !QFileInfo::exists(parent)) {
    const FileResult above = MakeFolderPath(parent);
    if (!above.ok) return above;
  }
  const FileResult made = MakeFolder(folder);
  if (made.ok) return made;
  return {false, false, QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(folder), made.reason)};
}

}  // namespace molvek
