#include "platform/files.h"

#include "platform/path_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace molvek {
namespace {

// Reads and writes go in pieces of this size, so progress can be shown and
// every count is checked. Larger pieces are slower: Linux copies one write()
// of several megabytes into the page cache a few times slower than 1 MB ones.
constexpr qint64 kChunk = qint64{1} << 20;

// Why a path that exists can't be used as a file, or empty when it can.
QString NotAFileReason(const QFileInfo& info) {
  if (!info.exists() || info.isFile()) return QString();
  return info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file");
}

bool Report(const FileProgress& progress, std::int64_t done, std::int64_t total) {
  return !progress || progress(done, total);
}

std::filesystem::path NativePath(const QString& path) { return NativePathOf(path); }

QString ReasonOf(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message()); }

}  // namespace

std::optional<std::string> ReadFileBytes(const QString& path, QString* reason, const FileProgress& progress) {
  // QFileInfo follows links, so a link to a file is read like the file.
  if (const QString why = NotAFileReason(QFileInfo(path)); !why.isEmpty()) {
    if (reason) *reason = why;
    return std::nullopt;
  }
  std::string why;
  std::optional<std::string> bytes = ReadFileBytes(NativePath(path), &why, progress);
  if (!bytes && reason) *reason = QString::fromLocal8Bit(why);
  return bytes;
}

MappedFile::MappedFile() = default;
MappedFile::MappedFile(MappedFile&&) noexcept = default;
MappedFile& MappedFile::operator=(MappedFile&&) noexcept = default;
MappedFile::~MappedFile() = default;  // closing the QFile unmaps

std::optional<MappedFile> MappedFile::Map(const QString& path, QString* reason) {
  auto fail = [&](const QString& why) -> std::optional<MappedFile> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (const QString why = NotAFileReason(QFileInfo(path)); !why.isEmpty()) return fail(why);
  MappedFile mapped;
  mapped.file_ = std::make_unique<QFile>(path);
  if (!mapped.file_->open(QIODevice::ReadOnly)) return fail(mapped.file_->errorString());
  const qint64 size = mapped.file_->size();
  if (size == 0) return mapped;  // nothing to map
  const uchar* data = mapped.file_->map(0, size);
  if (!data) return fail(mapped.file_->errorString());
  mapped.bytes_ = std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  return mapped;
}

namespace {

// Writes the pieces `next_piece` gives, until it gives none, into a new file that
// replaces the one at `path`; `total` is what progress is told of.
FileResult SavePieces(const QString& path, const std::function<std::optional<std::string_view>()>& next_piece,
                      std::int64_t total, const FileProgress& progress) {
  const QFileInfo info(path);
  // QFileInfo::exists follows links: a dangling link is a new file.
  if (const QString why = NotAFileReason(info); !why.isEmpty()) return {false, false, why};
  // Replace the file a link points to, not the link. Only a symbolic link:
  // on Windows isSymLink() is true for a .lnk shortcut too, and saving a
  // text as "x.lnk" must not overwrite the program the shortcut starts.
  const QString target = info.isSymbolicLink() ? info.symLinkTarget() : path;
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) return {false, false, file.errorString()};

  std::int64_t done = 0;
  while (const std::optional<std::string_view> next = next_piece()) {
    std::string_view piece = *next;
    while (!piece.empty()) {
      // A write can come back short with no error (Qt 6.4 reports only a
      // write that wrote nothing at all), and a short file would then still
      // commit. So each count is checked and the rest written again, which
      // either goes on or now fails with the system's reason.
      const qint64 want = std::min<qint64>(kChunk, static_cast<qint64>(piece.size()));
      const qint64 wrote = file.write(piece.data(), want);
      if (wrote <= 0 || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : QStringLiteral("the file could not be written in full");
        file.cancelWriting();
        return {false, false, why};
      }
      piece.remove_prefix(static_cast<std::size_t>(wrote));
      done += wrote;
      if (!Report(progress, done, total)) {
        file.cancelWriting();
        return {false, true, QString()};
      }
    }
  }
  if (!file.commit()) return {false, false, file.errorString()};
  return {true, false, QString()};
}

}  // namespace

FileResult SaveFileBytes(const QString& path, std::string_view bytes, const FileProgress& progress) {
  const std::string_view pieces[] = {bytes};
  return SaveFileBytes(path, pieces, progress);
}

FileResult SaveFileBytes(const QString& path, std::span<const std::string_view> pieces,
                         const FileProgress& progress) {
  std::int64_t total = 0;
  for (std::string_view piece : pieces) total += static_cast<std::int64_t>(piece.size());
  std::size_t next = 0;
  return SavePieces(
      path,
      [&]() -> std::optional<std::string_view> {
        if (next >= pieces.size()) return std::nullopt;
        return pieces[next++];
      },
      total, progress);
}

FileResult SaveFileBytes(const QString& path, const std::function<std::string_view()>& next) {
  return SavePieces(path,
                    [&]() -> std::optional<std::string_view> {
                      const std::string_view piece = next();
                      if (piece.empty()) return std::nullopt;
                      return piece;
                    },
                    0, {});
}

FileResult MakeFolder(const QString& path) {
  std::error_code ec;
  if (std::filesystem::create_directory(NativePath(path), ec)) return {true, false, QString()};
  // create_directory gives false with no error when the name exists already.
  if (!ec) ec = std::make_error_code(std::errc::file_exists);
  return {false, false, ReasonOf(ec)};
}

FileResult RemoveEmptyFolder(const QString& path) {
  const std::filesystem::path folder = NativePath(path);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(folder, ec);
  if (ec) return {false, false, ReasonOf(ec)};
  if (!std::filesystem::is_directory(status)) {
    return {false, false, ReasonOf(std::make_error_code(std::errc::not_a_directory))};
  }
  // remove() takes only an empty folder.
  if (!std::filesystem::remove(folder, ec)) return {false, false, ReasonOf(ec)};
  return {true, false, QString()};
}

}  // namespace molvek
