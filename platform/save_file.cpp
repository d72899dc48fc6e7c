/*
 * Turns three ways of handing over a file's bytes (one buffer, a list of pieces, a generator
 * function) into the one SavePieces takes, a function giving optional pieces. The buffer goes
 * through the list overload, and each path ends in SavePieces, which does the writing. SavePieces
 * in turn uses the two path helpers here, first to refuse what is not a regular file, then to find
 * the file behind a link.
 */
#include "platform/save_file.h"

#include <system_error>

namespace molvek {

SaveResult SaveFileBytes(const std::filesystem::path& path, std::string_view bytes, const FileProgress& progress) {
  const std::string_view pieces[] = {bytes};
  return SaveFileBytes(path, pieces, progress);
}

SaveResult SaveFileBytes(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                         const FileProgress& progress) {
  std::int64_t total = 0;
  for (std::string_view piece : pieces) total += static_cast<std::int64_t>(piece.size());
  std::size_t next = 0;
  return SavePieces(
      path,
      [&]() -> std::optional<std::string_view> {
        if (next >= pieces.size()) return std::nullopt;
        // An empty piece in the list is passed on as a piece, so it doesn't end the save; only
        // running out of pieces does.
        return pieces[next++];
      },
      total, progress);
}

SaveResult SaveFileBytes(const std::filesystem::path& path, const std::function<std::string_view()>& next) {
  return SavePieces(path,
                    [&]() -> std::optional<std::string_view> {
                      const std::string_view piece = next();
                      // Here the empty view is the end mark. Passed on as it is, it would count as
                      // an empty piece and the write loop would ask again.
                      if (piece.empty()) return std::nullopt;
                      return piece;
                    },
                    0, {});
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  // A bound on the chain, as the system's own (ELOOP) has; a loop is left
  // to the open that follows, which then fails with the system's reason.
  constexpr int kMostLinks = 40;
  std::filesystem::path at = path;
  for (int i = 0; i < kMostLinks; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)) || ec) return at;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    // A relative link counts from the folder it lies in, not the current directory: /a/b/x
    // pointing to ../c becomes /a/b/../c.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

std::string NotARegularFileReason(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // A path that names nothing, or whose status can't be read, gives no reason here, so new files
  // can be saved.
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return {};
  return std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file";
}

}  // namespace molvek
