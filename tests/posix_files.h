// What the POSIX tests of saving and reading share, without Qt: a file's
// bytes, a folder's names, a tiny tmpfs (a full disk; the tests run as root),
// and the overflow sizes every save test runs.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace molvek::testing {

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void Put(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A new empty folder under the system's temporary folder, named from
// `prefix`, removed with all it holds when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Empty where the folder could not be made.
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The bytes a file system still takes, as statvfs tells an unprivileged writer.
inline std::int64_t FreeBytes(const std::filesystem::path& folder) {
  struct statvfs st {};
  if (::statvfs(folder.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

// A tmpfs of `bytes` mounted on the existing empty folder `at` for as long
// as the object lives; where mounting is not allowed, Error() says why.
class TinyTmpfs {
 public:
  TinyTmpfs(std::filesystem::path at, long bytes) : at_(std::move(at)) {
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error_ = std::string("mounting a tmpfs is not allowed here: ") + std::strerror(errno);
    }
  }
  ~TinyTmpfs() {
    if (Ok()) ::umount2(at_.c_str(), MNT_DETACH);
  }
  TinyTmpfs(const TinyTmpfs&) = delete;
  TinyTmpfs& operator=(const TinyTmpfs&) = delete;

  [[nodiscard]] bool Ok() const { return error_.empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  std::filesystem::path at_;
  std::string error_;
};

// How many bytes the new text goes past the room there is: just past it, and
// around the sizes of the buffers a save path may keep back.
struct OverflowCase {
  const char* name;
  std::int64_t overflow;
};
inline void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

inline auto OverflowCases() {
  return ::testing::Values(OverflowCase{"by_1_byte", 1}, OverflowCase{"by_100", 100},
                           OverflowCase{"by_4_KB", 4 << 10}, OverflowCase{"by_8_KB", 8 << 10},
                           OverflowCase{"by_16_KB_less_1", (16 << 10) - 1}, OverflowCase{"by_16_KB", 16 << 10},
                           OverflowCase{"by_20_KB", 20 << 10}, OverflowCase{"by_64_KB", 64 << 10});
}

inline std::string OverflowCaseName(const ::testing::TestParamInfo<OverflowCase>& info) { return info.param.name; }

}  // namespace molvek::testing
