// Saving on the system's own calls: a save that runs out of room or hits
// the file-size limit leaves the old file byte for byte, and a save keeps
// what the file is (owner, group, mode, hard links).
#include "platform/save_file.h"
#include "tests/posix_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace molvek {
namespace {

namespace fs = std::filesystem;

using testing::Contents;
using testing::FreeBytes;
using testing::Names;
using testing::OverflowCase;
using testing::Put;
using testing::TinyTmpfs;

// Gives each test its own folder and points XDG_CACHE_HOME into it, because backups of files
// written in place go to the molvek folder there. A forked child inherits the setting.
class SaveFilePosix : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in the buffer itself, so it needs a writable string, which then
    // holds the real name.
    std::string pattern = (fs::temp_directory_path() / "molvek-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    cache_ = dir_ / "cache";
    fs::create_directory(cache_);
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied into a string because the setenv below may invalidate the pointer from getenv.
    // nullopt means the variable was not set, which differs from set but empty.
    old_cache_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
  }
  void TearDown() override {
    // The tmpfs goes first: a folder that is still a mount point can't be removed.
    tmpfs_.reset();
    if (old_cache_) {
      ::setenv("XDG_CACHE_HOME", old_cache_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CACHE_HOME");
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A tmpfs of `bytes` at a new folder; nothing (with the reason in
  // mount_error_) where mounting is not allowed.
  std::optional<fs::path> MountTmpfs(long bytes) {
    const fs::path mount_point = dir_ / "mnt";
    fs::create_directory(mount_point);
    // Held by the fixture, so the mount outlives this call and the returned path stays usable
    // until TearDown.
    tmpfs_ = std::make_unique<TinyTmpfs>(mount_point, bytes);
    if (!tmpfs_->Ok()) {
      mount_error_ = tmpfs_->Error();
      return std::nullopt;
    }
    return mount_point;
  }

  std::set<std::string> BackupsLeft() const {
    const fs::path folder = cache_ / "molvek";
    // A folder that was never made counts as no backups.
    return fs::exists(folder) ? Names(folder) : std::set<std::string>{};
  }

  fs::path dir_;
  fs::path cache_;
  std::unique_ptr<TinyTmpfs> tmpfs_;
  std::string mount_error_;
  std::optional<std::string> old_cache_;
};

// What a save in a child process gave: whether it was done, and its reason.
struct ChildSave {
  bool ran = false;  // the child ended normally and told its result
  bool ok = false;
  std::string reason;
};

// Runs `prepare` then a save of `bytes` to `path` in a child process, which
// tells the parent the result through a pipe.
template <typename Prepare>
ChildSave SaveInChild(const fs::path& path, const std::string& bytes, Prepare prepare) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    // Limits and user ids changed here stay in the child; the test process couldn't always undo
    // them.
    prepare();
    const SaveResult r = SaveFileBytes(path, bytes);
    // One digit, then the reason, so a child that gets this far never sends an empty message.
    const std::string message = (r.ok ? "1" : "0") + r.reason;
    // The result can be ignored because the parent treats an empty message as a failed run. _exit
    // then ends the child without running the test program's exit handlers a second time.
    [[maybe_unused]] const ssize_t wrote = ::write(pipe_ends[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string message;
  char buffer[4096];
  // read gives 0 only once every write end is closed, so the parent must have closed its own copy
  // first or this loop would never end.
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  // Waiting comes after the pipe is drained; the other way round, a child blocked on a full pipe
  // would never exit.
  int status = 0;
  ::waitpid(child, &status, 0);
  // A signal, a nonzero exit such as the 3 of a failed setuid, or an empty message all leave ran
  // false.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty()) return {};
  return {true, message[0] == '1', message.substr(1)};
}

// SaveFilePosix already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SaveOverflow : public SaveFilePosix, public ::testing::WithParamInterface<OverflowCase> {};

const std::string kOldBytes = "the old text\r\nstays as it was\r\n";

TEST_P(SaveOverflow, FullDiskKeepsTheOldFile) {
  const std::optional<fs::path> mnt = MountTmpfs(1 << 20);
  if (!mnt) GTEST_SKIP() << mount_error_;
  const fs::path target = *mnt / "old.txt";
  Put(target, kOldBytes);
  // Measured after the old file is written, so room is what remains beside it.
  const std::int64_t room = FreeBytes(*mnt);
  ASSERT_GT(room, 0);

  const SaveResult r =
      SaveFileBytes(target, std::string(static_cast<std::size_t>(room + GetParam().overflow), 'n'));

  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_NE(r.reason.find("No space left"), std::string::npos) << r.reason;
  EXPECT_EQ(Contents(target), kOldBytes);
  // The unfinished new file must be gone as well.
  EXPECT_EQ(Names(*mnt), std::set<std::string>{"old.txt"});
}

TEST_P(SaveOverflow, FileSizeLimitKeepsTheOldFile) {
  const fs::path target = dir_ / "old.txt";
  Put(target, kOldBytes);
  constexpr rlim_t kLimit = 256 << 10;
  const ChildSave r =
      SaveInChild(target, std::string(kLimit + static_cast<std::size_t>(GetParam().overflow), 'n'), [] {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which
        // the save can report as "File too large".
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      });

  ASSERT_TRUE(r.ran);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("File too large"), std::string::npos) << r.reason;
  EXPECT_EQ(Contents(target), kOldBytes);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"cache", "old.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveOverflow, testing::OverflowCases(), testing::OverflowCaseName);

struct stat StatOf(const fs::path& path) {
  // A failed stat is recorded without ending the test, and the caller then compares against zeros.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST_F(SaveFilePosix, KeepsAReadOnlyMode) {
  const fs::path target = dir_ / "read-only.txt";
  Put(target, kOldBytes);
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  // Saved because the user chose to: the new file is made in the folder.
  const SaveResult r = SaveFileBytes(target, "new");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(Contents(target), "new");
  // The new file must take over the old one's mode, not the mode it was created with.
  EXPECT_EQ(StatOf(target).st_mode & 07777, 0444u);
}

TEST_F(SaveFilePosix, KeepsTheOwnerAndGroupOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const fs::path target = dir_ / "theirs.txt";
  Put(target, kOldBytes);
  // Numeric ids need no account on the machine, and neither is root's, so an owner that isn't
  // carried over shows.
  ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const SaveResult r = SaveFileBytes(target, "new");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(Contents(target), "new");
  const struct stat st = StatOf(target);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4343u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(SaveFilePosix, BothHardLinksSeeTheNewText) {
  const fs::path first = dir_ / "first.txt";
  const fs::path second = dir_ / "second.txt";
  // 62 bytes of old text against 3 of new: without truncation 59 old bytes would follow "new".
  Put(first, kOldBytes + kOldBytes);
  // Renaming a new file over first would leave second on the old inode with the old text, so this
  // save has to write into the existing file.
  fs::create_hard_link(first, second);
  const SaveResult r = SaveFileBytes(first, "new");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(Contents(first), "new");
  EXPECT_EQ(Contents(second), "new");  // shorter than before: the rest is cut off
  EXPECT_EQ(StatOf(first).st_nlink, 2u);
  EXPECT_TRUE(BackupsLeft().empty());
}

TEST_F(SaveFilePosix, WritableFileInAFolderItCantWriteIsSavedInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to save as another user";
  // The folder is root's (mode 755), the file anybody's to write; the save
  // runs as nobody, who can't make a file beside it.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  // The save as nobody writes in place and needs to put its backup here. The 0755 above matters
  // too: mkdtemp makes the folder 0700, which nobody couldn't enter.
  ASSERT_EQ(::chmod(cache_.c_str(), 0777), 0);
  const fs::path target = dir_ / "shared.txt";
  Put(target, kOldBytes);
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
  const ino_t inode = StatOf(target).st_ino;
  const ChildSave r = SaveInChild(target, "new text", [] {
    // The group goes first, since after setuid the process no longer has the right to change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
  });
  ASSERT_TRUE(r.ran);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(Contents(target), "new text");
  // The same inode shows that the file was written in place and not replaced.
  EXPECT_EQ(StatOf(target).st_ino, inode);
  EXPECT_EQ(StatOf(target).st_uid, 0u);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"cache", "shared.txt"}));
  EXPECT_TRUE(BackupsLeft().empty());
}

TEST_F(SaveFilePosix, FailedWriteInPlaceNamesTheBackup) {
  const std::optional<fs::path> mnt = MountTmpfs(1 << 20);
  if (!mnt) GTEST_SKIP() << mount_error_;
  const fs::path target = *mnt / "linked.txt";
  Put(target, kOldBytes);
  // The second link forces writing in place, so running out of room hits the old text itself. The
  // cache lies outside the small tmpfs, so the backup isn't affected by it.
  fs::create_hard_link(target, *mnt / "other-name.txt");
  const SaveResult r =
      SaveFileBytes(target, std::string(static_cast<std::size_t>(FreeBytes(*mnt)) + (64 << 10), 'n'));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("No space left"), std::string::npos) << r.reason;
  const std::set<std::string> backups = BackupsLeft();
  ASSERT_EQ(backups.size(), 1u) << r.reason;
  const fs::path backup = cache_ / "molvek" / *backups.begin();
  EXPECT_NE(r.reason.find("'" + backup.string() + "'"), std::string::npos) << r.reason;
  // The backup is kept after a failed write even though the old text was put back, because the
  // reason points the user to it.
  EXPECT_EQ(Contents(backup), kOldBytes);
  EXPECT_EQ(Contents(target), kOldBytes);  // put back from the backup
}

TEST_F(SaveFilePosix, CancelledWriteInPlaceLeavesTheOldText) {
  const fs::path target = dir_ / "linked.txt";
  Put(target, kOldBytes);
  fs::create_hard_link(target, dir_ / "other-name.txt");
  const std::string big(3u << 20, 'n');
  const std::string_view pieces[] = {big};
  // The callback refuses to go on, which cancels the save. pieces only views big, so big has to
  // live until the call returns.
  const SaveResult r = SaveFileBytes(target, pieces, [](std::int64_t, std::int64_t) { return false; });
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(Contents(dir_ / "other-name.txt"), kOldBytes);
  // Unlike a failed write, a cancelled one leaves no backup once the old text is in place.
  EXPECT_TRUE(BackupsLeft().empty());
}

// The file-size limit while writing in place: the old text comes back.
TEST_F(SaveFilePosix, FileSizeLimitInPlaceKeepsTheOldText) {
  const fs::path target = dir_ / "linked.txt";
  Put(target, kOldBytes);
  fs::create_hard_link(target, dir_ / "other-name.txt");
  // 70000 bytes are 4464 over the limit of 65536, so the write fails after part of the file has
  // been overwritten. The 31 old bytes fit under the limit, so it hinders neither the backup nor
  // putting them back.
  const ChildSave r = SaveInChild(target, std::string(70000, 'n'), [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  ASSERT_TRUE(r.ran);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("File too large"), std::string::npos) << r.reason;
  EXPECT_NE(r.reason.find(cache_.string()), std::string::npos) << r.reason;
  // Read through the other name, which shows that the shared inode holds the old text again.
  EXPECT_EQ(Contents(dir_ / "other-name.txt"), kOldBytes);
}

}  // namespace
}  // namespace molvek
