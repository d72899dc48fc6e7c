// The write loop that the save paths of both systems share (save_file_posix.cpp,
// save_file_win.cpp); only the call that writes one chunk differs.
#pragma once

#include "platform/save_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace molvek::save_file {

// Writes go in chunks of this size, so progress can be shown and every count
// is checked. Larger ones are slower: Linux copies one write() of several
// megabytes into the page cache a few times slower than 1 MB ones.
inline constexpr std::size_t kChunk = std::size_t{1} << 20;

// Writes the pieces `next` gives, a chunk at a time through `write_chunk`
// (which gives 0 or the system's error), telling `progress` after each chunk
// and at each empty piece.
// Returns 0, that error, or `cancelled` when progress asks to stop;
// `written` is what went out.
template <class Error, class WriteChunk>
Error WritePiecesInChunks(const NextPiece& next, std::int64_t total, const FileProgress& progress,
                          std::int64_t& written, Error cancelled, WriteChunk write_chunk) {
  written = 0;
  while (const std::optional<std::string_view> given = next()) {
    // An empty piece writes nothing but asks `progress` all the same: a
    // giver whose source failed stops the save there as a Cancel does.
    if (given->empty() && progress && !progress(written, total)) return cancelled;
    for (std::string_view piece = *given; !piece.empty();) {
      const std::string_view chunk = piece.substr(0, kChunk);
      if (const Error error = write_chunk(chunk)) return error;
      piece.remove_prefix(chunk.size());
      written += static_cast<std::int64_t>(chunk.size());
      if (progress && !progress(written, total)) return cancelled;
    }
  }
  return 0;
}

}  // namespace molvek::save_file
