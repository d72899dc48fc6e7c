/*
 * Turns each QString path into the system's path, hands the work to a call that takes one, and
 * brings the outcome back as a FileResult or a reason in QString. Reads and saves go to the
 * overloads for native paths. The folder calls use std::filesystem in its std::error_code form, so
 * a refusal by the system comes back as a reason and not as an exception.
 */
#include "platform/files.h"

#include "platform/path_text.h"
#include "platform/save_file.h"

#include <filesystem>
#include <system_error>

namespace molvek {
namespace {

// The one place a QString path becomes the system's path.
std::filesystem::path NativePath(const QString& path) { return NativePathOf(path); }

// The system's messages come in the locale's encoding, which need not be UTF-8.
QString ReasonOf(const std::string& reason) { return QString::fromLocal8Bit(reason); }
QString ReasonOf(const std::error_code& ec) { return ReasonOf(ec.message()); }

FileResult ResultOf(const SaveResult& saved) { return {saved.ok, saved.cancelled, ReasonOf(saved.reason)}; }

}  // namespace

std::optional<std::string> ReadFileBytes(const QString& path, QString* reason, const FileProgress& progress) {
  const std::filesystem::path native = NativePath(path);
  // An empty `why` lets the read go ahead; otherwise the read is skipped and this reason is the
  // one reported.
  std::string why = NotARegularFileReason(native);
  std::optional<std::string> bytes;
  if (why.empty()) bytes = ReadFileBytes(native, &why, progress);
  // `reason` may be null, and is left untouched when the read succeeds.
  if (!bytes && reason) *reason = ReasonOf(why);
  return bytes;
}

FileResult SaveFileBytes(const QString& path, std::string_view bytes, const FileProgress& progress) {
  return ResultOf(SaveFileBytes(NativePath(path), bytes, progress));
}

FileResult SaveFileBytes(const QString& path, std::span<const std::string_view> pieces,
                         const FileProgress& progress) {
  return ResultOf(SaveFileBytes(NativePath(path), pieces, progress));
}

FileResult SaveFileBytes(const QString& path, const std::function<std::string_view()>& next) {
  return ResultOf(SaveFileBytes(NativePath(path), next));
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
  // Looks at the name itself without following a link: remove() would delete a file or a link too,
  // so anything but a real folder is refused first.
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
