// The current directory: reading it, changing it, and changing it for a
// while. Relative file names of the workbench (Tools.rel, Lng.txt, the batch
// file, Info.txt, the About picture) resolve against it.
#pragma once

#include <QString>

namespace molvek {

// The current directory, with the platform's separators.
[[nodiscard]] QString CurrentDirectory();

// Makes `folder` the current directory; false with the reason if it can't
// be ("it does not exist", "it is not a folder", ...).
[[nodiscard]] bool SetCurrentDirectory(const QString& folder, QString* reason);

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
