#include "workbench/tools/tool_launch.h"

#include "platform/command_line.h"
#include "platform/directory.h"
#include "platform/launch.h"

#include <QDir>

namespace molvek {
namespace {

QString TrimBlanks(const QString& s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && s[begin] == u' ') ++begin;
  while (end > begin && s[end - 1] == u' ') --end;
  return s.mid(begin, end - begin);
}

// The batch file beside the program: the one fixed name in `folder`,
// replaced by every launch.
WrittenBatchFile WriteBatchFileBeside(const QString& folder, const QString& line) {
  const QString path = QDir(folder).absoluteFilePath(BatchFileName());
  return {path, SaveFileBytes(path, BatchFileBytes(line))};
}

// The path of the tool's program made of WorkDir and File, or empty when
// File is.
QString ToolPath(const ToolEntry& tool, QChar separator) {
  const QString file = TrimBlanks(tool.File);
  if (file.isEmpty() || tool.WorkDir.isEmpty()) return file;
  return tool.WorkDir + separator + file;
}

// The document or folder the whole command line names, as a path from
// `folder`, where the desktop's opener starts it rather than the shell;
// empty for anything else.
QString DocumentOf(const ToolEntry& tool, QChar separator, const QString& folder) {
  const QString line = ToolCommandLine(tool, separator);
  if (line.isEmpty()) return {};
  const QString path = QDir(folder).absoluteFilePath(line);
  return LaunchTargetOf(path) == LaunchTarget::kDocument ? path : QString();
}

// The batch file's line: for an executable file its path and its parameters
// as arguments, each quoted, so that the shell expands nothing in them; for
// anything else the user's command (BatchLine).
QString ShellLine(const ToolEntry& tool, QChar separator, const QString& folder) {
  const QString program = ToolPath(tool, separator);
  if (!program.isEmpty()) {
    const QString path = QDir(folder).absoluteFilePath(program);
    if (LaunchTargetOf(path) == LaunchTarget::kProgramFile) {
      return ProgramFileBatchLine(path, tool.Params, QuoteForBatch);
    }
  }
  return BatchLine(tool, separator, QuoteForBatch);
}

QString Failure(const ToolEntry& tool, const QString& reason) {
  return QStringLiteral("The tool \"%1\" could not be started: %2.").arg(tool.Title, reason);
}

}  // namespace

bool IsProgramCommand(const QString& command_line) {
  const QString lower = command_line.toLower();
  return lower.contains(QLatin1String(".exe")) || lower.contains(QLatin1String(".com")) ||
         lower.contains(QLatin1String(".bat"));
}

QString ToolCommandLine(const ToolEntry& tool, QChar separator) {
  const QString line = TrimBlanks(tool.File + u' ' + tool.Params);
  if (tool.WorkDir.isEmpty()) return line;
  return tool.WorkDir + separator + line;
}

DirectStart DirectStartOf(const ToolEntry& tool, QChar separator) {
  const QString file = TrimBlanks(tool.File);
  if (file.isEmpty()) return {QString(), ToolCommandLine(tool, separator)};
  const QString program = tool.WorkDir.isEmpty() ? file : tool.WorkDir + separator + file;
  return {program, TrimBlanks(tool.Params)};
}

QString ProgramFileBatchLine(const QString& program_path, const QString& params,
                             const std::function<QString(const QString&)>& quote) {
  QString line = quote(program_path);
  for (const std::u16string& argument : SplitArguments(params.toStdU16String())) {
    line += u' ' + quote(QString::fromStdU16String(argument));
  }
  return line;
}

QString BatchLine(const ToolEntry& tool, QChar separator, const std::function<QString(const QString&)>& quote) {
  const QString file = TrimBlanks(tool.File);
  if (tool.WorkDir.isEmpty() || file.isEmpty()) return ToolCommandLine(tool, separator);
  const QString params = TrimBlanks(tool.Params);
  QString line = quote(tool.WorkDir + separator + file);
  if (!params.isEmpty()) line += u' ' + params;
  return line;
}

ToolStarter PlatformToolStarter() {
  return {[](const QString& program, const QString& parameters, const QString& folder) {
            return StartProgramLine(program, parameters, folder, WindowMode::kNormal);
          },
          [](const QString& batch_path, const QString& folder) { return StartBatchFile(batch_path, folder); },
          [](const QString& path, const QString& folder) { return OpenWithDesktop(path, folder); }};
}

LaunchResult LaunchTool(const ToolList& list, int slot, const ToolStarter& starter,
                        const ProgramFolders& folders) {
  if (slot < 1 || slot > list.ToolCount) {
    return {false, QStringLiteral("Tool %1 is no longer in the tools list.").arg(slot)};
  }
  ToolEntry tool = list.ToolTable[slot];
  const QChar separator = PathSeparator();
  // Judged on the line as the tool holds it: the folder a relative work
  // directory is resolved against must not decide how the tool starts.
  const bool program = IsProgramCommand(ToolCommandLine(tool, separator));
  const CurrentDirectoryRestorer restorer;
  if (!tool.WorkDir.isEmpty()) {
    if (QDir::isRelativePath(tool.WorkDir)) tool.WorkDir = restorer.Remembered() + separator + tool.WorkDir;
    QString reason;
    if (!SetCurrentDirectory(tool.WorkDir, &reason)) {
      return {false,
              Failure(tool, QStringLiteral("the work directory %1 can't be used: %2").arg(tool.WorkDir, reason))};
    }
  }
  const QString folder = CurrentDirectory();
  StartResult started;
  if (program) {
    const DirectStart direct = DirectStartOf(tool, separator);
    started = starter.start_program(direct.program, direct.parameters, folder);
  } else if (const QString document = DocumentOf(tool, separator, folder); !document.isEmpty()) {
    started = starter.open_document(document, folder);
  } else {
    const QString line = ShellLine(tool, separator, folder);
    const WrittenBatchFile batch =
        folders.beside_program ? WriteBatchFileBeside(folder, line) : WritePrivateBatchFile(folders.runtime, line);
    if (!batch.written.ok) {
      const QString where = folders.beside_program ? folder : folders.runtime;
      const QString what = folders.beside_program ? BatchFileName() : QStringLiteral("a batch file");
      return {false,
              Failure(tool,
                      QStringLiteral("%1 can't be written in %2 (%3)").arg(what, where, batch.written.reason))};
    }
    started = starter.start_batch(batch.path, folder);
  }
  if (!started.ok) return {false, Failure(tool, started.reason)};
  return {true, QString()};
}

}  // namespace molvek
