// The main window's File menu: new, open, save; and the files of the
// command line and the files dropped on a pane, each opened as Open opens it.
//
// A file that can't be opened, read or written is reported in a message box
// that names the path and the system's reason, and nothing else changes: a
// failed or cancelled Open leaves Text1 and the caption as they were, a
// failed or cancelled Save leaves the old file whole.
#include "workbench/app/Dialogs.h"
#include "workbench/app/FileProgressDialog.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/text_files.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/UndoHistory.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace molvek {
namespace {

// Appends the file's lines to `pane` in one change; false if nothing was appended.
bool OpenInto(QWidget* window, Dialogs& dialogs, Pane& pane, const QString& path, LineEndRules rules,
              OpenedFileNotes& notes) {
  FileProgressDialog progress(window, QStringLiteral("Opening ") + path, QFileInfo(path).size());
  QString reason;
  if (!AppendTextFile(path, pane, &reason, progress.Callback(), rules, &notes)) {
    if (!progress.Cancelled()) {
      dialogs.ShowMessage(window, path + QStringLiteral(": ") + reason, QStringLiteral("I can't open file"));
    }
    return false;
  }
  return true;
}

// True when the file was written whole.
bool SaveFrom(QWidget* window, Dialogs& dialogs, const Pane& pane, const QString& path, LineEndRules rules) {
  const Text text = pane.text();
  FileProgressDialog progress(window, QStringLiteral("Saving ") + path, static_cast<std::int64_t>(text.size()));
  const FileResult saved = WriteTextFile(text, path, progress.Callback(), rules);
  if (!saved.ok && !saved.cancelled) {
    dialogs.ShowMessage(window, path + QStringLiteral(": ") + saved.reason, QStringLiteral("I can't save file"));
  }
  return saved.ok;
}

}  // namespace

void FFrm::OnOpFtx(int index) {
  // OpFtx(0)..OpFtx(3): new, open into Text1, save Text2, save Text1;
  // OpFtx(4)..OpFtx(6): open, save Text2, save Text1 as Unix text.
  if (index == 0) {
    {
      const UndoHistory::Group both(*undo_history_);
      Text1->setText(TextView());
      Text2->setText(TextView());
    }
    setWindowTitle(QLatin1String(kFFrmCaption));
    Text1->editorWidget()->setFocus();
    return;
  }
  const bool opens = index == 1 || index == 4;
  const LineEndRules rules = index >= 4 ? LineEndRules::kUnix : LineEndRules::kOpenAndSave;
  const QString path =
      dialogs_.ChooseFile(this, opens ? FileDialogMode::kOpen : FileDialogMode::kSave, state_.ProgramFolder);
  if (path.isEmpty()) return;
  if (opens) {
    openIntoText1(path, rules);
  } else {
    if (SaveFrom(this, dialogs_, index == 2 || index == 5 ? *Text2 : *Text1, path, rules))
      rememberRecentFile(path);
  }
}

void FFrm::openIntoText1(const QString& path, LineEndRules rules) { openInto(*Text1, path, rules); }

void FFrm::openInto(Pane& pane, const QString& path, LineEndRules rules) {
  OpenedFileNotes notes;
  if (!OpenInto(this, dialogs_, pane, path, rules, notes)) return;
  rememberRecentFile(path);
  setWindowTitle(QStringLiteral("MOLVEK: ") + path);
  // A file read as Unix text needs no hint to read it so.
  if (rules == LineEndRules::kUnix) notes.mostly_lone_lf = false;
  const QString note = StatusNote(notes);
  if (!note.isEmpty()) setHint(note);
}

void FFrm::openFiles(const QStringList& paths) {
  for (const QString& path : paths) openIntoText1(path);
}

void FFrm::loadRecentFiles() {
  if (program_.RecentStore) recent_ = RecentFiles(program_.RecentStore->Load());
  keepRecentFiles();
}

void FFrm::rememberRecentFile(const QString& path) {
  recent_.Add(QFileInfo(path).absoluteFilePath());
  keepRecentFiles();
}

void FFrm::openRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recent_.Remove(path);
    keepRecentFiles();
    dialogs_.ShowMessage(this,
                         QDir::toNativeSeparators(path) +
                             QStringLiteral(": the file no longer exists; it leaves the list"),
                         QStringLiteral("Recent files"));
    return;
  }
  openIntoText1(path);
}

// Stores the list and shows it again: one entry a file, disabled when empty.
void FFrm::keepRecentFiles() {
  if (program_.RecentStore) program_.RecentStore->Save(recent_.paths());
  OpRecent->clear();
  const QStringList& paths = recent_.paths();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    QAction* entry = OpRecent->addAction(QDir::toNativeSeparators(paths[i]));
    entry->setObjectName(QStringLiteral("RecentFile(%1)").arg(i));
    const QString path = paths[i];
    // Queued: opening refills this menu, which deletes the entry that was chosen.
    connect(
        entry, &QAction::triggered, this, [this, path] { openRecentFile(path); }, Qt::QueuedConnection);
  }
  OpRecent->menuAction()->setEnabled(!paths.isEmpty());
}

void FFrm::openDroppedFiles(Pane& pane, const QStringList& paths) {
  for (const QString& path : paths) openInto(pane, path);
}

}  // namespace molvek
