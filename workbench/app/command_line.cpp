#include "workbench/app/command_line.h"

#include "generated/version.h"
#include "platform/directory.h"
#include "platform/path_text.h"
#include "workbench/tools/language.h"

#include <QCoreApplication>

namespace molvek {
namespace {

// "cat" or "esp": a word that names a language even when a file has that name.
bool IsLanguageWord(const QString& argument) {
  return ChooseLanguage(argument, kEnglish).LanguageIndex != kEnglish;
}

}  // namespace

CommandLineRequest RequestOf(const QStringList& arguments) {
  if (arguments.size() < 2) return CommandLineRequest::kRun;
  if (arguments[1] == QLatin1String("--help")) return CommandLineRequest::kHelp;
  if (arguments[1] == QLatin1String("--version")) return CommandLineRequest::kVersion;
  return CommandLineRequest::kRun;
}

CommandLine ReadCommandLine(const QStringList& arguments, const QDir& start_folder) {
  CommandLine line;
  QStringList word;
  for (const QString& argument : arguments.mid(1)) {
    // Asked by the name's real bytes: Qt's own look-up would take a name
    // that isn't UTF-8 for another.
    const QString path = QDir::cleanPath(start_folder.absoluteFilePath(argument));
    if (!argument.isEmpty() && !IsLanguageWord(argument) && PathExists(path) && !IsFolder(path)) {
      line.files.append(path);
    } else {
      word.append(argument);
    }
  }
  word.prepend(arguments.value(0));
  line.word = CommandLineWord(word);
  return line;
}

QString CommandLineHelp() {
  return QStringLiteral(
      "Usage: MOLVEK [FILE...] [WORD]\n"
      "The workbench for plain text.\n"
      "\n"
      "Each FILE that exists is opened into the upper pane, in order, as File, Open\n"
      "opens it; the window's caption names the last one opened.\n"
      "The other arguments, joined by blanks, are the word that chooses the language\n"
      "of the tools editor and the About box: \"cat\" Catalan, \"esp\" Spanish, any\n"
      "other word English; without a word, the first item of Lng.txt chooses.\n"
      "\"cat\" and \"esp\" are always the word, even where a file has that name.\n"
      "\n"
      "  --help     print this help and exit\n"
      "  --version  print the version and exit\n");
}

QStringList ProgramArguments(int argc, char* argv[]) {
#ifdef Q_OS_WIN
  // Windows gives the arguments in UTF-16; Qt reads them from there.
  Q_UNUSED(argc);
  Q_UNUSED(argv);
  return QCoreApplication::arguments();
#else
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(PathToQString(argv[i]));
  return arguments;
#endif
}

QString VersionText() { return QStringLiteral("MOLVEK %1\n").arg(QLatin1String(kVersion)); }

}  // namespace molvek
