#include "workbench/tools/tool_files.h"

#include "workbench/tools/language.h"

#include <QDir>
#include <QFileInfo>

namespace molvek {
namespace {

// `name` in the user's folder when it exists there, else in the program's.
// A file that exists and can't be read is still the one read, so that its
// trouble is reported rather than hidden by the default behind it.
QString FirstExisting(const ProgramFolders& folders, const QString& name) {
  if (folders.beside_program) return name;
  const QString user = QDir(folders.user_config).filePath(name);
  if (QFileInfo::exists(user)) return user;
  const QString shipped = QDir(folders.program).filePath(name);
  return QFileInfo::exists(shipped) ? shipped : user;
}

}  // namespace

QString ToolsFileToRead(const ProgramFolders& folders) {
  return FirstExisting(folders, QString::fromLatin1(kToolsFileName));
}

QString LanguageFileToRead(const ProgramFolders& folders) {
  return FirstExisting(folders, QString::fromLatin1(kLanguageFileName));
}

QString ToolsFileToWrite(const ProgramFolders& folders) {
  const QString name = QString::fromLatin1(kToolsFileName);
  return folders.beside_program ? name : QDir(folders.user_config).filePath(name);
}

FileResult SaveToolsFile(const ToolList& list, const ProgramFolders& folders) {
  if (!folders.beside_program) {
    const FileResult made = MakeFolderPath(folders.user_config);
    if (!made.ok) return made;
  }
  return WriteTools(list, ToolsFileToWrite(folders));
}

}  // namespace molvek
