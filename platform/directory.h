// The current directory: reading it, changing it, and changing it for a
// while. Relative file names of the workbench (Tools.rel, Lng.txt, the batch
// file, Info.txt, the About picture) resolve against it. And what a folder
// holds, and what is at a path, asked by the path's real bytes
// (path_text.h): Qt's own look-ups take a name that isn't UTF-8 for another.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace molvek {

// The current directory, with the platform's separators.
[[nodiscard]] QString CurrentDirectory();

// Makes `folder` the current directory; false with the reason if it can't
// be ("it does not exist", "it is not a folder", ...).
[[nodiscard]] bool SetCurrentDirectory(const QString& folder, QString* reason);

// What a folder holds that the file dialog lists: the names of its folders
// and of its regular files (a link counts as what it names), not the hidden
// ones (a name that starts with a dot), each list sorted ignoring case. A
// name comes through PathToQString (path_text.h), so one that isn't UTF-8 is
// listed too and, joined to the folder, names that same file again. An
// unreadable folder holds nothing.
struct FolderContents {
  QStringList folders;
  QStringList files;
};
[[nodiscard]] FolderContents ListFolder(const QString& folder);

// Whether `path` is a folder, or a link to one.
[[nodiscard]] bool IsFolder(const QString& path);

// Whether anything is at `path` (for a link, at what it names).
[[nodiscard]] bool PathExists(const QString& path);

// The size in bytes of the file at `path` (for a link, of what it names), or
// 0 when there is none.
[[nodiscard]] std::int64_t FileSizeOf(const QString& path);

// Remembers the current directory and makes it current again when it goes
// out of scope, whatever happened in between.
class CurrentDirectoryRestorer {
 public:
  CurrentDirectoryRestorer();
  ~CurrentDirectoryRestorer();
  CurrentDirectoryRestorer(const CurrentDirectoryRestorer&) = delete;
  CurrentDirectoryRestorer& operator=(const CurrentDirectoryRestorer&) = delete;

  [[nodiscard]] const QString& Remembered() const { return remembered_; }

 private:
  QString remembered_;
};

}  // namespace molvek
