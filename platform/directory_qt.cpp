/*
 * Changes and restores the current directory through Qt, but looks up what is at a path through
 * std::filesystem with NativePathOf's path, where a failed look-up answers false or 0.
 */
#include "platform/directory.h"

#include "platform/path_text.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace molvek {

QString CurrentDirectory() { return QDir::toNativeSeparators(QDir::currentPath()); }

bool SetCurrentDirectory(const QString& folder, QString* reason) {
  const QFileInfo info(folder);
  if (!info.exists()) {
    if (reason) *reason = QStringLiteral("it does not exist");
    return false;
  }
  if (!info.isDir()) {
    if (reason) *reason = QStringLiteral("it is not a folder");
    return false;
  }
  // A folder that exists can still refuse entry, for want of permission say, so the checks above
  // don't settle it.
  if (!QDir::setCurrent(folder)) {
    if (reason) *reason = QStringLiteral("it can't be entered");
    return false;
  }
  return true;
}

bool IsFolder(const QString& path) {
  std::error_code ec;
  return std::filesystem::is_directory(NativePathOf(path), ec);
}

bool PathExists(const QString& path) {
  std::error_code ec;
  return std::filesystem::exists(NativePathOf(path), ec);
}

std::int64_t FileSizeOf(const QString& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(NativePathOf(path), ec);
  // On failure file_size gives the largest uintmax_t, which the cast would turn into -1, so `ec`
  // decides first.
  return ec ? 0 : static_cast<std::int64_t>(size);
}

CurrentDirectoryRestorer::CurrentDirectoryRestorer() : remembered_(CurrentDirectory()) {}

// Nested restorers run innermost first, so the outermost one's directory is set last.
CurrentDirectoryRestorer::~CurrentDirectoryRestorer() { QDir::setCurrent(remembered_); }

}  // namespace molvek
