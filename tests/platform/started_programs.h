// For tests that start real programs detached: a script to start, and the
// file it leaves, waited for (nobody waits for the program itself).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>

namespace molvek::testing {

// True once the file at `path` exists and holds something; gives up after
// about five seconds and then says whether it exists at all.
inline bool WaitForFile(const QString& path) {
  for (int i = 0; i < 250 && !(QFile::exists(path) && QFileInfo(path).size() > 0); ++i) QThread::msleep(20);
  return QFile::exists(path);
}

// Writes `script` to `path`, executable by its owner.
inline void WriteExecutable(const QString& path, const QByteArray& script) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(script), script.size());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace molvek::testing
