#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace molvek {

std::optional<std::string> ReadFileBytes(const QString& path, QString* reason) {
  QFile file(path);
  if (QFileInfo(path).isDir()) {
    if (reason) *reason = QStringLiteral("it is a folder");
    return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    if (reason) *reason = file.errorString();
    return std::nullopt;
  }
  std::string bytes;
  const qint64 size = file.size();
  if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
  constexpr qint64 kChunk = qint64{1} << 22;
  std::string chunk(static_cast<std::size_t>(kChunk), '\0');
  for (;;) {
    const qint64 got = file.read(chunk.data(), kChunk);
    if (got < 0) {
      if (reason) *reason = file.errorString();
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

FileResult SaveFileBytes(const QString& path, std::string_view bytes) {
  const QFileInfo info(path);
  // QFileInfo::exists follows links: a dangling link is a new file.
  if (info.exists() && !info.isFile()) {
    return {false, info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file")};
  }
  // Replace the file a link points to, not the link.
  const QString target = info.isSymLink() ? info.symLinkTarget() : path;
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) return {false, file.errorString()};
  // One large write() can come back short with no error and still commit a
  // truncated file, so write in chunks and check every count.
  constexpr std::size_t kChunk = std::size_t{1} << 22;
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = std::min(kChunk, bytes.size() - done);
    const qint64 wrote = file.write(bytes.data() + done, static_cast<qint64>(n));
    if (wrote != static_cast<qint64>(n) || file.error() != QFileDevice::NoError) {
      QString reason = file.errorString();
      if (file.error() == QFileDevice::NoError) reason = QStringLiteral("the file could not be written in full");
      file.cancelWriting();
      return {false, reason};
    }
    done += n;
  }
  if (!file.commit()) return {false, file.errorString()};
  return {true, QString()};
}

}  // namespace molvek
