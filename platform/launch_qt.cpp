// What launching does alike on every system: the batch file of its own.
#include "platform/launch.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace molvek {
namespace {

constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString PrivateBatchTemplate(const QString& folder) {
  return QDir(folder).filePath(QStringLiteral("molvek-XXXXXX.") + QFileInfo(BatchFileName()).suffix());
}

}  // namespace

WrittenBatchFile WritePrivateBatchFile(const QString& folder, const QString& line) {
  QTemporaryFile file(PrivateBatchTemplate(folder));
  if (!file.open()) return {QString(), {false, false, file.errorString()}};
  const std::string bytes = BatchFileBytes(line);
  const bool written =
      file.setPermissions(kOwnerOnly) &&
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
      file.flush();
  if (!written) return {QString(), {false, false, file.errorString()}};  // the file goes with `file`
  file.setAutoRemove(false);
  return {file.fileName(), {true, false, QString()}};
}

}  // namespace molvek
