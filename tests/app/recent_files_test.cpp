/*
 * Tests the list of recently used files, first in memory and then stored in a settings file.
 * RecentFiles keeps its paths newest first, without duplicates and at most ten, whether they come
 * from Add or from a list given to the constructor. SettingsRecentFilesStore saves and loads such
 * a list through the QSettings handed to it.
 */
#include "workbench/app/recent_files.h"

#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace molvek {
namespace {

// Both ends are included: Numbered(1, 3) gives "/f1", "/f2", "/f3".
QStringList Numbered(int from, int to) {
  QStringList paths;
  for (int i = from; i <= to; ++i) paths << QStringLiteral("/f%1").arg(i);
  return paths;
}

TEST(RecentFiles, TheLastAddedComesFirst) {
  RecentFiles recent;
  recent.Add("/a");
  recent.Add("/b");
  recent.Add("/c");
  EXPECT_EQ(recent.paths(), QStringList({"/c", "/b", "/a"}));
}

TEST(RecentFiles, AddingAgainMovesThePathToTheFrontOnce) {
  RecentFiles recent({"/a", "/b", "/c"});
  recent.Add("/c");
  EXPECT_EQ(recent.paths(), QStringList({"/c", "/a", "/b"}));
  recent.Add("/c");
  EXPECT_EQ(recent.paths(), QStringList({"/c", "/a", "/b"}));
}

TEST(RecentFiles, KeepsTheTenMostRecent) {
  RecentFiles recent;
  for (const QString& path : Numbered(1, 12)) recent.Add(path);
  // Of twelve paths the first two added, "/f1" and "/f2", drop out; the rest are reversed because
  // the newest comes first.
  QStringList expected = Numbered(3, 12);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(recent.paths(), expected);
}

TEST(RecentFiles, AStoredListLosesDuplicatesAndWhatIsPastTen) {
  QStringList stored = Numbered(1, 12);
  // The duplicate must go before the list is cut: the first ten of these thirteen entries hold
  // "/f1" twice and would leave only nine paths.
  stored.insert(1, "/f1");
  EXPECT_EQ(RecentFiles(stored).paths(), Numbered(1, 10));
}

TEST(RecentFiles, RemoveTakesOnlyThatPath) {
  RecentFiles recent({"/a", "/b", "/c"});
  recent.Remove("/b");
  EXPECT_EQ(recent.paths(), QStringList({"/a", "/c"}));
  recent.Remove("/not there");
  EXPECT_EQ(recent.paths(), QStringList({"/a", "/c"}));
}

TEST(RecentFiles, AnEmptyPathIsNotAdded) {
  RecentFiles recent({"/a"});
  recent.Add(QString());
  EXPECT_EQ(recent.paths(), QStringList({"/a"}));
}

TEST(SettingsRecentFilesStore, WhatIsSavedIsLoadedByTheNextStoreOnTheFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("recent.ini");
  // Each call makes a store with its own QSettings, and the temporary ends with its statement, so
  // a later Load can't rely on the earlier store's members.
  auto store_on_file = [&file] {
    return SettingsRecentFilesStore(std::make_unique<QSettings>(file, QSettings::IniFormat));
  };
  EXPECT_TRUE(store_on_file().Load().isEmpty());
  store_on_file().Save({"/a b/c.txt", "/d"});
  EXPECT_EQ(store_on_file().Load(), QStringList({"/a b/c.txt", "/d"}));
  // Saving an empty list must replace the stored one, not leave it in place.
  store_on_file().Save({});
  EXPECT_TRUE(store_on_file().Load().isEmpty());
}

#ifndef _WIN32
// A name that isn't UTF-8 carries its bytes as escapes (path_text.h); the
// settings file keeps those units, so the name comes back with its bytes.
TEST(SettingsRecentFilesStore, ANameThatIsNotUtf8KeepsItsBytesBetweenRuns) {
  QTemporaryDir dir;
  const QString file = dir.filePath("recent.ini");
  auto store_on_file = [&file] {
    return SettingsRecentFilesStore(std::make_unique<QSettings>(file, QSettings::IniFormat));
  };
  store_on_file().Save({PathToQString("/tmp/bad\xFFname.txt"), "/d"});
  const QStringList loaded = store_on_file().Load();
  // Must be fatal, as the lines below index both entries.
  ASSERT_EQ(loaded.size(), 2);
  EXPECT_EQ(PathBytes(loaded[0]), "/tmp/bad\xFFname.txt");
  EXPECT_EQ(loaded[1], "/d");
}
#endif

}  // namespace
}  // namespace molvek
