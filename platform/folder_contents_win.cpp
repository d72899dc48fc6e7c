// A folder's names on Windows, where they are UTF-16 and QDir keeps them whole.
#include "platform/directory.h"

#include <QDir>

namespace molvek {

FolderContents ListFolder(const QString& folder) {
  const QDir dir(folder);
  const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
  return {dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, order), dir.entryList(QDir::Files, order)};
}

}  // namespace molvek
