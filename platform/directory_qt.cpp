#include "platform/directory.h"

#include <QDir>
#include <QFileInfo>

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
  if (!QDir::setCurrent(folder)) {
    if (reason) *reason = QStringLiteral("it can't be entered");
    return false;
  }
  return true;
}

CurrentDirectoryRestorer::CurrentDirectoryRestorer() : remembered_(CurrentDirectory()) {}

CurrentDirectoryRestorer::~CurrentDirectoryRestorer() { QDir::setCurrent(remembered_); }

}  // namespace molvek
