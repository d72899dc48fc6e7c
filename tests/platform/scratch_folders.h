// Folders for the tests of where files go: an environment variable set for
// a while, and a folder seen read-only for a while.
#pragma once

#include "tests/platform/scratch_mounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace molvek::testing {

// Sets `name` to `value` (unsets it for nothing) while it lives, then puts
// back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<QString>& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) {
      qputenv(name, value->toLocal8Bit());
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// `source` seen read-only while it lives: the folder itself with its write
// permission taken away (mode 0555), or, for root, who may write anyway, a
// read-only bind mount of it (ScratchMount). Where neither keeps files out,
// Error() says why and the test skips.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& source) : source_(source), path_(source) {
    QFile::setPermissions(source_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::ExeOther);
    if (Blocks(path_)) return;
    RestorePermissions();
    mount_ = ScratchMount::ReadOnlyView(source_);
    path_ = mount_->Path();
    if (!mount_->Ok()) {
      error_ = mount_->Error();
    } else if (!Blocks(path_)) {
      error_ = "a read-only bind mount still takes files";
    }
  }
  ~ReadOnlyFolder() {
    mount_.reset();
    RestorePermissions();
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  [[nodiscard]] bool Ok() const { return error_.empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }
  // The read-only folder: `source` or the mount, showing the files of `source`.
  [[nodiscard]] const QString& Path() const { return path_; }

 private:
  static bool Blocks(const QString& folder) {
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.remove();
    return false;
  }
  void RestorePermissions() {
    QFile::setPermissions(source_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString source_;
  QString path_;
  std::unique_ptr<ScratchMount> mount_;
  std::string error_;
};

}  // namespace molvek::testing
