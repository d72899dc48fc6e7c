// The main window's File menu: new, open, save; and the files of the
// command line and the files dropped on a pane, each opened as Open opens it.
//
// A file that can't be opened, read or written is reported in a message box
// that names the path and the system's reason, and nothing else changes: a
// failed or cancelled Open leaves Text1 and the caption as they were, a
// failed or cancelled Save leaves the old file whole. A big file is read or
// written through the window's OperationRunner, off the GUI thread.
#include "platform/directory.h"
#include "platform/path_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/job_texts.h"
#include "workbench/app/text_files.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/UndoHistory.h"
#include "workbench/text/work.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <memory>
#include <utility>

namespace molvek {
namespace {

// The file layer's progress for the Work the job runs under: told how far,
// and asked to stop once it is cancelled.
FileProgress ProgressOf(const Work& work) {
  return [&work](std::int64_t done, std::int64_t total) {
    work.Progress(done, total);
    return !work.Cancelled();
  };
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
    saveFrom(index == 2 || index == 5 ? *Text2 : *Text1, path, rules);
  }
}

void FFrm::openIntoText1(const QString& path, LineEndRules rules) { openInto(*Text1, path, rules); }

// Read on the worker thread for a big file; appended here, in one change.
// A big file into an empty pane is made into the pane's document on the
// worker thread too: only showing it is left for here.
void FFrm::openInto(Pane& pane, const QString& path, LineEndRules rules, std::function<void()> then) {
  const std::int64_t size = FileSizeOf(path);
  std::shared_ptr<PaneDocument> document =
      runner_->runsApart(size) && pane.length() == 0
          ? pane.makeDocumentApart(static_cast<std::size_t>(size), &OperationRunner::ReadInPlace)
          : nullptr;
  const auto job = [this, &pane, path, rules, then = std::move(then), document]() -> OperationRunner::Finish {
    QString reason;
    auto file =
        std::make_shared<std::optional<PaneFile>>(ReadPaneFile(path, &reason, ProgressOf(Work::Current()), rules));
    if (!*file && reason.isEmpty()) return nullptr;  // cancelled
    const bool loaded = *file && document && LoadPaneFile(**file, *document);
    return [this, &pane, path, rules, then, file, reason, document, loaded] {
      if (*file) {
        OpenedFileNotes notes = (*file)->notes;
        if (loaded) {
          pane.setDocument(*document);
        } else {
          AppendPaneFile(std::move(**file), pane);
        }
        noteOpenedFile(path, rules, notes);
      } else {
        dialogs_.ShowMessage(this, ShownPath(path) + QStringLiteral(": ") + reason,
                             QStringLiteral("I can't open file"));
      }
      if (then) then();
    };
  };
  runner_->run(this, QStringLiteral("Opening ") + ShownPath(path), size, job);
}

void FFrm::noteOpenedFile(const QString& path, LineEndRules rules, OpenedFileNotes notes) {
  rememberRecentFile(path);
  setWindowTitle(QStringLiteral("MOLVEK: ") + ShownPath(path));
  // A file read as Unix text needs no hint to read it so.
  if (rules == LineEndRules::kUnix) notes.mostly_lone_lf = false;
  const QString note = StatusNote(notes);
  if (!note.isEmpty()) setHint(note);
}

// Copied from the pane's bytes and written on the worker thread for a big
// text, to a temporary file renamed
// over the old one at the end: a failed or cancelled Save leaves it whole.
void FFrm::saveFrom(const Pane& pane, const QString& path, LineEndRules rules) {
  const auto job = [this, read = PaneRead::WholeText(pane), path, rules]() -> OperationRunner::Finish {
    const FileResult saved = WriteStoredTextFile(read.Copy(), path, ProgressOf(Work::Current()), rules);
    if (saved.cancelled) return nullptr;
    return [this, saved, path] {
      if (saved.ok) {
        rememberRecentFile(path);
      } else {
        dialogs_.ShowMessage(this, ShownPath(path) + QStringLiteral(": ") + saved.reason,
                             QStringLiteral("I can't save file"));
      }
    };
  };
  runner_->run(this, QStringLiteral("Saving ") + ShownPath(path), pane.length(), job);
}

// One after the other: each opens once the one before has been appended.
void FFrm::openEach(Pane& pane, QStringList paths) {
  if (paths.isEmpty()) return;
  const QString path = paths.takeFirst();
  openInto(pane, path, LineEndRules::kOpenAndSave, [this, &pane, paths] { openEach(pane, paths); });
}

void FFrm::openFiles(const QStringList& paths) { openEach(*Text1, paths); }

void FFrm::loadRecentFiles() {
  if (program_.RecentStore) recent_ = RecentFiles(program_.RecentStore->Load());
  keepRecentFiles();
}

void FFrm::rememberRecentFile(const QString& path) {
  recent_.Add(QFileInfo(path).absoluteFilePath());
  keepRecentFiles();
}

void FFrm::openRecentFile(const QString& path) {
  if (!PathExists(path)) {
    recent_.Remove(path);
    keepRecentFiles();
    dialogs_.ShowMessage(this,
                         ShownPath(QDir::toNativeSeparators(path)) +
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
    QAction* entry = OpRecent->addAction(ShownPath(QDir::toNativeSeparators(paths[i])));
    entry->setObjectName(QStringLiteral("RecentFile(%1)").arg(i));
    const QString path = paths[i];
    // Queued: opening refills this menu, which deletes the entry that was chosen.
    connect(
        entry, &QAction::triggered, this, [this, path] { openRecentFile(path); }, Qt::QueuedConnection);
  }
  OpRecent->menuAction()->setEnabled(!paths.isEmpty());
}

void FFrm::openDroppedFiles(Pane& pane, const QStringList& paths) {
  if (runner_->isBusy()) return;  // the panes are read-only while work runs
  openEach(pane, paths);
}

}  // namespace molvek
