// Scratch mounts for tests of failing saves. The tests run as root, and root
// ignores permission bits, so a read-only place is a read-only bind mount and
// a full disk is a tiny tmpfs. Where mounting is not allowed, `Error()` says
// why and the test skips with that message.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <sys/mount.h>

namespace molvek::testing {

class ScratchMount {
 public:
  // A tmpfs of `bytes` mounted at a new empty folder.
  static std::unique_ptr<ScratchMount> Tmpfs(long bytes) {
    auto m = std::unique_ptr<ScratchMount>(new ScratchMount);
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", m->Native(), "tmpfs", 0, options.c_str()) != 0) {
      m->Fail("tmpfs");
    } else {
      m->mounted_ = true;
    }
    return m;
  }

  // `source` (a folder) seen read-only through a bind mount at a new folder.
  static std::unique_ptr<ScratchMount> ReadOnlyView(const QString& source) {
    auto m = std::unique_ptr<ScratchMount>(new ScratchMount);
    const QByteArray from = QFile::encodeName(source);
    if (::mount(from.constData(), m->Native(), nullptr, MS_BIND, nullptr) != 0) {
      m->Fail("bind");
      return m;
    }
    m->mounted_ = true;
    if (::mount(nullptr, m->Native(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      m->Fail("read-only remount");
    }
    return m;
  }

  ~ScratchMount() {
    if (mounted_) ::umount2(Native(), MNT_DETACH);
  }

  [[nodiscard]] bool Ok() const { return error_.empty(); }
  [[nodiscard]] const std::string& Error() const { return error_; }
  [[nodiscard]] QString Path() const { return dir_.path(); }
  [[nodiscard]] QString FilePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }

 private:
  ScratchMount() = default;
  const char* Native() {
    native_ = QFile::encodeName(dir_.path()).toStdString();
    return native_.c_str();
  }
  void Fail(const char* what) {
    error_ = std::string("mounting (") + what + ") is not allowed here: " + std::strerror(errno);
  }

  QTemporaryDir dir_;
  std::string native_;
  bool mounted_ = false;
  std::string error_;
};

}  // namespace molvek::testing
