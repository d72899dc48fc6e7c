#include "platform/process.h"
#include "platform/path_text.h"
#include "tests/platform/started_programs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace molvek {
namespace {

// A real process: an argument with blanks and quotes arrives as one, in the
// working folder asked for.
TEST(Process, StartsDetachedWithOneArgumentPerItem) {
  QTemporaryDir dir;
  const QString argument = QStringLiteral("a folder with 'quotes' and \"double\" $HOME");
  const StartResult r = StartDetached(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > mark.txt"),
                                       QStringLiteral("sh"), argument},
                                      dir.path());
  ASSERT_TRUE(r.ok) << r.reason.toStdString();
  QFile mark(dir.filePath("mark.txt"));
  ASSERT_TRUE(testing::WaitForFile(mark.fileName()));
  ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(mark.readAll()), argument);
}

#if !defined(_WIN32)
// An argument that isn't UTF-8 (a folder of such a name, carried in its
// escaped form) reaches the program as the bytes it stands for.
TEST(Process, GivesAnArgumentItsRealBytes) {
  QTemporaryDir dir;
  const std::string bytes = "d\xFEir \xC3\xA9 \xFF";
  const StartResult r = StartDetached(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > mark.txt"),
                                       QStringLiteral("sh"), PathToQString(bytes)},
                                      dir.path());
  ASSERT_TRUE(r.ok) << r.reason.toStdString();
  QFile mark(dir.filePath("mark.txt"));
  ASSERT_TRUE(testing::WaitForFile(mark.fileName()));
  ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
  EXPECT_EQ(mark.readAll().toStdString(), bytes);
}
#endif

TEST(Process, ReportsAProgramThatCannotStart) {
  QTemporaryDir dir;
  StartResult r = StartDetached(dir.filePath("no-such-program"), {});
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
  r = StartDetached(QStringLiteral("/bin/true"), {}, dir.filePath("missing"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reason.contains(QStringLiteral("missing")));
}

}  // namespace
}  // namespace molvek
