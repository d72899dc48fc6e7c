#include "platform/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace molvek {
namespace {

std::string Contents(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll().toStdString();
}

TEST(Files, SavesAndReadsBytesExactly) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  const std::string bytes = std::string("x\ry\nz\r\n\xC3\xA9\0end", 12);
  ASSERT_TRUE(SaveFileBytes(path, bytes).ok);
  QString reason;
  EXPECT_EQ(ReadFileBytes(path, &reason), bytes);
  ASSERT_TRUE(SaveFileBytes(path, "second").ok);
  EXPECT_EQ(Contents(path), "second");
}

TEST(Files, RefusesAFolderAndKeepsIt) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("sub");
  ASSERT_TRUE(QDir().mkdir(folder));
  const FileResult r = SaveFileBytes(folder, "x");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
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
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Contents(target), "new");
}

}  // namespace
}  // namespace molvek
