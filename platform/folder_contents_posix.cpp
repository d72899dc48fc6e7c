// A folder's names as the system keeps them, as bytes: QDir leaves out every
// name that isn't valid UTF-8.
#include "platform/directory.h"

#include "platform/path_text.h"

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace molvek {
namespace {

// Ignoring case first, then exactly, so that the order is always the same.
void SortIgnoringCase(QStringList& names) {
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
  });
}

}  // namespace

FolderContents ListFolder(const QString& folder) {
  FolderContents contents;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(NativePathOf(folder).c_str()), ::closedir);
  if (!dir) return contents;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
    struct stat st {};
    // Following a link: it is listed as what it names, and not at all when that is gone.
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      contents.folders << PathToQString(entry->d_name);
    } else if (S_ISREG(st.st_mode)) {
      contents.files << PathToQString(entry->d_name);
    }
  }
  SortIgnoringCase(contents.folders);
  SortIgnoringCase(contents.files);
  return contents;
}

}  // namespace molvek
