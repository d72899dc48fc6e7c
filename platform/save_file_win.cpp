// Saving on Windows: CreateFileW, WriteFile with checked counts,
// FlushFileBuffers, then ReplaceFileW (which keeps the old file's
// attributes and security) or MoveFileExW for a new file (see save_file.h).
#include "platform/save_file.h"
#include "platform/save_file_pieces.h"
#include "platform/windows_api.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace molvek {
namespace {

namespace fs = std::filesystem;

// WriteFile and ReadFile count in DWORD; 1,048,576 fits, so the cast loses nothing.
constexpr DWORD kChunk = static_cast<DWORD>(save_file::kChunk);

// The outcome of a step: 0 done, a system error code, or kCancelled.
constexpr DWORD kCancelled = ~DWORD{0};

std::string SystemReason(DWORD error) {
  char* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system writes a pointer to its own buffer into `text`,
  // hence the cast of its address and the LocalFree below. A code without a message gives 0
  // characters and is shown by its number.
  const DWORD n =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason = n ? std::string(text, n) : "error " + std::to_string(error);
  if (text) LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied", since SaveInPlace goes on with "; the old
  // file ..." after it.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

// A handle closed when it goes out of scope, unless Close() was called.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  // Lets CreateUniqueFile return its local handle. The source is emptied, or both destructors
  // would close the same handle.
  Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = INVALID_HANDLE_VALUE; }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (Valid()) CloseHandle(h_);
  }
  [[nodiscard]] HANDLE Get() const { return h_; }
  [[nodiscard]] bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  // The member is cleared before the close, so the destructor can't close the handle a second
  // time, and Valid() is false afterwards even when the close failed.
  DWORD Close() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) ? 0 : GetLastError();
  }

 private:
  HANDLE h_;
};

// Goes on after a short count: if 1,000,000 of 1,048,576 bytes are taken, the next call gets the
// other 48,576. A write that succeeds but takes nothing is made an error, as the loop would
// otherwise never end.
DWORD WriteFully(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size()));
    if (!WriteFile(file, bytes.data(), want, &wrote, nullptr)) return GetLastError();
    if (wrote == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(wrote);
  }
  return 0;
}

DWORD WritePieces(HANDLE file, const NextPiece& next, std::int64_t total, const FileProgress& progress,
                  std::int64_t& written) {
  return save_file::WritePiecesInChunks(next, total, progress, written, kCancelled,
                                        [file](std::string_view chunk) { return WriteFully(file, chunk); });
}

DWORD FlushAndClose(Handle& file) {
  if (!FlushFileBuffers(file.Get())) return GetLastError();
  return file.Close();
}

// A new file in `folder` that nothing had the name of, opened for writing.
Handle CreateUniqueFile(const fs::path& folder, const std::wstring& stem, fs::path& made) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = folder / (stem + std::to_wstring(random() % 1000000000u));
    // CREATE_NEW fails on a name already in use, so no existing file is overwritten; only that
    // failure draws another number. Share mode 0 keeps others from opening the file while it is
    // written.
    Handle file(CreateFileW(made.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Valid() || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  // Callers read GetLastError() when the handle is not valid, so running out of attempts must
  // leave a code there too.
  SetLastError(ERROR_FILE_EXISTS);
  return Handle();
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

DWORD CopyBytes(HANDLE from, HANDLE to) {
  std::string buffer(kChunk, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(from, buffer.data(), kChunk, &got, nullptr)) return GetLastError();
    if (got == 0) return 0;
    if (const DWORD error = WriteFully(to, std::string_view(buffer.data(), got))) return error;
  }
}

DWORD BackUp(const fs::path& target, fs::path& backup, std::string& what) {
  const fs::path folder = BackupFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Set before the check, so that a folder that can't be made and a copy that fails are reported
  // with the same words.
  what = "cannot back up the old file in '" + folder.string() + "'";
  if (ec) return static_cast<DWORD>(ec.value());
  // SaveInPlace already holds the target open for writing, so this open must share writing or it
  // would fail with a sharing violation.
  Handle old_file(CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!old_file.Valid()) return GetLastError();
  Handle copy = CreateUniqueFile(folder, target.filename().wstring() + L".", backup);
  if (!copy.Valid()) return GetLastError();
  DWORD error = CopyBytes(old_file.Get(), copy.Get());
  if (!error) error = FlushAndClose(copy);
  if (error) DeleteFileW(backup.c_str());
  return error;
}

// Puts the old bytes back through the handle that is still open for writing. It starts from the
// beginning, since the failed write left the file pointer further on, and cuts the file where the
// copy ends, as the new bytes may have reached past the old length.
DWORD Restore(HANDLE file, const fs::path& backup) {
  Handle copy(CreateFileW(backup.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!copy.Valid()) return GetLastError();
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return GetLastError();
  if (const DWORD error = CopyBytes(copy.Get(), file)) return error;
  if (!SetEndOfFile(file) || !FlushFileBuffers(file)) return GetLastError();
  return 0;
}

// A file with more than one hard link is written where it is, so that every
// name keeps seeing it (see save_file.h).
SaveResult SaveInPlace(const fs::path& target, const NextPiece& next, std::int64_t total,
                       const FileProgress& progress) {
  // OPEN_EXISTING leaves the old bytes in place for BackUp to copy, and FILE_SHARE_READ lets it
  // open the file beside this handle. A file that can't be written fails here, before a backup is
  // made.
  Handle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return {false, false, SystemReason(GetLastError())};
  fs::path backup;
  std::string what;
  if (const DWORD error = BackUp(target, backup, what)) return {false, false, what + ": " + SystemReason(error)};
  std::int64_t written = 0;
  DWORD error = WritePieces(file.Get(), next, total, progress, written);
  // Cuts at the file pointer, which stands just after the last byte written: 4 new bytes over an
  // old file of 10 leave 4. Without it the old tail would stay.
  if (!error && !SetEndOfFile(file.Get())) error = GetLastError();
  if (!error) error = FlushAndClose(file);
  if (!error) {
    DeleteFileW(backup.c_str());
    return {true, false, {}};
  }
  // After a failed flush the handle is still open and the old bytes can go back through it; after
  // a failed close it is gone, and the backup is all that is left.
  const bool restored = file.Valid() && Restore(file.Get(), backup) == 0;
  // A cancel counts as one only once the old bytes are back. Otherwise it is reported as a
  // failure, so that the reason can name the backup.
  if (error == kCancelled && restored) {
    DeleteFileW(backup.c_str());
    return {false, true, {}};
  }
  const std::string why = error == kCancelled ? "the save was cancelled" : SystemReason(error);
  return {false, false,
          why +
              (restored ? "; the old file was put back, and a copy of it is kept in '"
                        : "; the old file is kept in '") +
              backup.string() + "'"};
}

// How many names the existing file has, or 0 when it can't be told.
DWORD LinkCount(const fs::path& target) {
  // Access 0 asks only for the file's information, and the full sharing lets this open succeed
  // beside programs that have the file open.
  Handle file(CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info)) return 0;
  return info.nNumberOfLinks;
}

}  // namespace

SaveResult SavePieces(const fs::path& path, const NextPiece& next, std::int64_t total,
                      const FileProgress& progress) {
  if (std::string why = NotARegularFileReason(path); !why.empty()) return {false, false, std::move(why)};
  const fs::path target = FollowLinks(path);
  std::error_code ec;
  const bool exists = fs::is_regular_file(fs::status(target, ec));
  // A count of 0 (not known) is not above 1, so such a file is replaced in the usual way. This
  // must come before any temporary file is made.
  if (exists && LinkCount(target) > 1) return SaveInPlace(target, next, total, progress);

  fs::path temporary;
  Handle file = CreateUniqueFile(FolderOf(target), L"." + target.filename().wstring() + L".saving-", temporary);
  if (!file.Valid()) return {false, false, SystemReason(GetLastError())};
  auto fail = [&](DWORD error) -> SaveResult {
    // The temporary file was opened without sharing, so it can't be deleted until its handle is
    // closed. After FlushAndClose the handle may be closed already.
    if (file.Valid()) file.Close();
    DeleteFileW(temporary.c_str());
    if (error == kCancelled) return {false, true, {}};
    return {false, false, SystemReason(error)};
  };
  std::int64_t written = 0;
  if (const DWORD error = WritePieces(file.Get(), next, total, progress, written)) return fail(error);
  if (const DWORD error = FlushAndClose(file)) return fail(error);
  // Needs the temporary file closed, which FlushAndClose has done. ReplaceFileW works only on a
  // file that is there, so a new name takes MoveFileExW; without a replace flag that one fails if
  // the name has been taken meanwhile.
  const bool replaced = exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                               : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
  if (!replaced) return fail(GetLastError());
  return {true, false, {}};
}

fs::path BackupFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  // Without the variable, or with an empty one, backups go to the temporary folder.
  if (local && *local) return fs::path(local) / "molvek";
  return fs::temp_directory_path() / "molvek";
}

}  // namespace molvek
