/*
 * Runs the saving, reading and folder functions on real files, in a fresh temporary folder for
 * each test, and checks what the disk holds afterwards. Content can be saved as one string, as a
 * list of pieces or from a callback that makes the pieces, and the tests cover all three. Failed
 * saves share one table whose rows prepare a place that can't be written, with a scratch mount for
 * a full or read-only file system. The rule behind them is that a save happens whole or leaves the
 * old content alone, and that a cancel is told apart from a failure.
 */
#include "platform/files.h"

#include "tests/platform/scratch_mounts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace molvek {
namespace {

// Reads through plain QFile, so that a save isn't judged by the reader under test. It returns a
// value and so can't use ASSERT: a file that won't open fails the test and gives an empty string.
std::string Contents(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll().toStdString();
}

TEST(Files, SavesAndReadsBytesExactly) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  // The length is given because the literal holds a zero byte, where a plain conversion would
  // stop.
  const std::string bytes = std::string("x\ry\nz\r\n\xC3\xA9\0end", 12);
  ASSERT_TRUE(SaveFileBytes(path, bytes).ok);
  QString reason;
  EXPECT_EQ(ReadFileBytes(path, &reason), bytes);
  // Shorter than the first content, so a tail left over from the old file would show.
  ASSERT_TRUE(SaveFileBytes(path, "second").ok);
  EXPECT_EQ(Contents(path), "second");
}

// Pieces made while the file is written: each written after the one before,
// up to the first empty one; a place that can't be written gives its reason.
TEST(Files, SavesPiecesMadeWhileWriting) {
  QTemporaryDir dir;
  const QString path = dir.filePath("made.txt");
  const std::vector<std::string> pieces = {"first ", std::string(3u << 20, 'x'), "\r\n", "", "never"};
  std::size_t next = 0;
  // Lives outside the callback because the returned view points into it and must stay valid until
  // the next call overwrites it.
  std::string piece;
  ASSERT_TRUE(SaveFileBytes(path, [&]() -> std::string_view {
                piece = pieces[next++];
                return piece;
              }).ok);
  EXPECT_EQ(Contents(path), pieces[0] + pieces[1] + pieces[2]);
  EXPECT_EQ(next, 4u);  // asked no more after the empty piece
  const FileResult r = SaveFileBytes(dir.filePath("no/such/folder/x.txt"), [] { return std::string_view("x"); });
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
}

TEST(Files, RefusesAFolderAndKeepsIt) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("sub");
  ASSERT_TRUE(QDir().mkdir(folder));
  const FileResult r = SaveFileBytes(folder, "x");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
  // A save that cleared the way for its file by removing what has that name would fail here.
  EXPECT_TRUE(QFileInfo(folder).isDir());
  QString reason;
  EXPECT_FALSE(ReadFileBytes(folder, &reason).has_value());
  EXPECT_FALSE(reason.isEmpty());
}

TEST(Files, ReportsAMissingFileWithTheSystemsReason) {
  QTemporaryDir dir;
  QString reason;
  EXPECT_FALSE(ReadFileBytes(dir.filePath("none.txt"), &reason).has_value());
  EXPECT_FALSE(reason.isEmpty());
  // Missing parent folders are an error; a save doesn't create them.
  const FileResult r = SaveFileBytes(dir.filePath("no/such/folder/x.txt"), "x");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
}

TEST(Files, FollowsALinkAndReplacesItsTarget) {
  QTemporaryDir dir;
  const QString target = dir.filePath("target.txt");
  const QString link = dir.filePath("link.txt");
  ASSERT_TRUE(SaveFileBytes(target, "old").ok);
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(SaveFileBytes(link, "new").ok);
  // Replacing the file at the path as given would put a regular file where the link was and leave
  // the target old, so both ends are checked.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Contents(target), "new");
}

// Every way a save can fail leaves the old file byte for byte, reports the
// system's reason, and leaves no temporary file behind.
enum class Trouble {
  kReadOnlyPlace,
  kNewFileInReadOnlyPlace,
  kFullDisk,
  kFullDiskAfterFirstChunk,
  kFolder,
  kFifo
};

struct FailedSaveCase {
  const char* name;
  Trouble trouble;
  const char* reason_part;  // a piece of the system's reason; empty: any
};
void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class FailedSave : public ::testing::TestWithParam<FailedSaveCase> {};

// Each row first makes its trouble, then the folder's listing is taken, the save is tried, and
// listing and content are compared with what was there before.
TEST_P(FailedSave, KeepsTheOldFileAndSaysWhy) {
  const std::string old_bytes = "old\r\ncontent\r\n";
  QTemporaryDir home;
  // Declared after home, so it is destroyed first, before the folder it may be a view of is
  // removed.
  std::unique_ptr<testing::ScratchMount> mount;
  QString folder = home.path();
  QString target = home.filePath("old.txt");
  std::string new_bytes = "new text\r\n";
  switch (GetParam().trouble) {
    case Trouble::kReadOnlyPlace:
    case Trouble::kNewFileInReadOnlyPlace:
      // The old file has to be written before the read-only view is made. The row for a new file
      // has it too, as a neighbour that must stay.
      ASSERT_TRUE(SaveFileBytes(target, old_bytes).ok);
      mount = testing::ScratchMount::ReadOnlyView(home.path());
      // Where the system doesn't let the test mount anything, the row is skipped and not failed.
      if (!mount->Ok()) GTEST_SKIP() << mount->Error();
      folder = mount->Path();
      target = mount->FilePath(GetParam().trouble == Trouble::kReadOnlyPlace ? "old.txt" : "new.txt");
      break;
    case Trouble::kFullDisk:
    case Trouble::kFullDiskAfterFirstChunk: {
      const bool big = GetParam().trouble == Trouble::kFullDiskAfterFirstChunk;
      // The new text is far larger than the disk: 1 MiB for 64 KiB, or 12 MiB for 6 MiB. In the
      // second case several MiB fit before the space runs out, so the failure comes in the middle
      // of writing.
      mount = testing::ScratchMount::Tmpfs(big ? 6L << 20 : 64L << 10);
      if (!mount->Ok()) GTEST_SKIP() << mount->Error();
      folder = mount->Path();
      target = mount->FilePath("old.txt");
      ASSERT_TRUE(SaveFileBytes(target, old_bytes).ok);
      new_bytes.assign(big ? 12u << 20 : 1u << 20, 'x');
      break;
    }
    case Trouble::kFolder: ASSERT_TRUE(QDir(folder).mkdir("old.txt")); break;
    // Opening a pipe for writing waits for a reader, and there is none, so the save has to refuse
    // it by its kind.
    case Trouble::kFifo: ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0); break;
  }
  // Hidden entries are listed too, since a temporary file may have a name that starts with a dot.
  const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

  const FileResult r = SaveFileBytes(target, new_bytes);

  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_FALSE(r.reason.isEmpty());
  EXPECT_TRUE(r.reason.contains(QString::fromUtf8(GetParam().reason_part), Qt::CaseInsensitive))
      << r.reason.toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  // Holds for the three rows that have an old file as their target. Had the save removed that
  // file, this branch would be passed over, but the listing above would already differ.
  if (QFileInfo(target).isFile()) {
    EXPECT_EQ(Contents(target), old_bytes);
  } else if (GetParam().trouble == Trouble::kNewFileInReadOnlyPlace) {
    EXPECT_FALSE(QFileInfo::exists(target));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSave,
    ::testing::Values(FailedSaveCase{"read_only_place", Trouble::kReadOnlyPlace, "read-only"},
                      FailedSaveCase{"new_file_in_read_only_place", Trouble::kNewFileInReadOnlyPlace, "read-only"},
                      FailedSaveCase{"full_disk", Trouble::kFullDisk, "space"},
                      FailedSaveCase{"full_disk_after_first_chunk", Trouble::kFullDiskAfterFirstChunk, "space"},
                      FailedSaveCase{"onto_a_folder", Trouble::kFolder, "folder"},
                      FailedSaveCase{"onto_a_fifo", Trouble::kFifo, "regular"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Files, RefusesToReadWhatIsNotARegularFile) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QString reason;
  EXPECT_FALSE(ReadFileBytes(fifo, &reason).has_value());  // would block if opened
  EXPECT_TRUE(reason.contains("regular")) << reason.toStdString();
}

TEST(Files, SavesPiecesOneAfterTheOther) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.txt");
  const std::string big((5u << 20) + 3, 'b');
  // In a list an empty piece adds nothing and the next ones are still written, unlike the callback
  // form, where it marks the end.
  const std::string_view pieces[] = {"", big, "\r\n"};
  ASSERT_TRUE(SaveFileBytes(path, pieces).ok);
  EXPECT_EQ(Contents(path), big + "\r\n");
}

// Progress is told in chunks up to the total, and a cancel changes nothing.
TEST(Files, ProgressCountsUpAndCancelKeepsEverything) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.txt");
  const std::string big(9u << 20, 'z');
  std::vector<std::int64_t> seen;
  auto record = [&](std::int64_t done, std::int64_t total) {
    // The total must be the full size at each call, for the save and for the read below, which
    // uses the same callback.
    EXPECT_EQ(total, static_cast<std::int64_t>(big.size()));
    seen.push_back(done);
    return true;
  };
  ASSERT_TRUE(SaveFileBytes(path, big, record).ok);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), static_cast<std::int64_t>(big.size()));

  seen.clear();
  QString reason = "untouched";
  EXPECT_EQ(ReadFileBytes(path, &reason, record), big);
  EXPECT_EQ(seen.back(), static_cast<std::int64_t>(big.size()));

  int calls = 0;
  // Gives true on the first call and false on the second, so the work is stopped after it has
  // begun.
  auto cancel_second = [&](std::int64_t, std::int64_t) { return ++calls < 2; };
  // Same length as the old file but another letter, so even a partly replaced file would be
  // noticed.
  const FileResult r = SaveFileBytes(path, std::string(9u << 20, 'n'), cancel_second);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(Contents(path), big);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big.txt"});

  // Without the reset the count would go on from the save, and the read would be cancelled at its
  // first call.
  calls = 0;
  EXPECT_FALSE(ReadFileBytes(path, &reason, cancel_second).has_value());
  // An empty reason is how a cancelled read differs from a failed one, as both return no bytes.
  EXPECT_TRUE(reason.isEmpty());
}

TEST(Files, MakesAndRemovesFoldersWithTheSystemsReason) {
  QTemporaryDir dir;
  const QString made = dir.filePath("made");
  ASSERT_TRUE(MakeFolder(made).ok);
  EXPECT_TRUE(QFileInfo(made).isDir());
  // A folder that is already there counts as a failure, so success means that this call made it.
  FileResult r = MakeFolder(made);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reason.contains("exists")) << r.reason.toStdString();
  r = MakeFolder(dir.filePath("no/parent"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());

  ASSERT_TRUE(SaveFileBytes(dir.filePath("made/inside.txt"), "x").ok);
  r = RemoveEmptyFolder(made);
  EXPECT_FALSE(r.ok);
  // A folder with something in it is refused, and its content stays. Once the file is gone the
  // same call succeeds, and a repeat fails because nothing is left to remove.
  EXPECT_TRUE(QFileInfo(dir.filePath("made/inside.txt")).isFile());
  ASSERT_TRUE(QFile::remove(dir.filePath("made/inside.txt")));
  EXPECT_TRUE(RemoveEmptyFolder(made).ok);
  EXPECT_FALSE(QFileInfo::exists(made));
  r = RemoveEmptyFolder(made);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
  // A file is not a folder to remove.
  ASSERT_TRUE(SaveFileBytes(dir.filePath("file"), "x").ok);
  EXPECT_FALSE(RemoveEmptyFolder(dir.filePath("file")).ok);
  EXPECT_TRUE(QFileInfo(dir.filePath("file")).isFile());
}

}  // namespace
}  // namespace molvek
