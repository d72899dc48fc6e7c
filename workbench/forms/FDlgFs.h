// FDlgFs, the workbench's own file dialog: a drive list, a folder list, a
// file list filtered by patterns and the File box whose text is the answer.
// It also goes back through the folders visited, makes a new folder, removes
// an empty one with the Delete key, and opens the highlighted folder in the
// desktop's shell through Dirshow, which it expects in the program's folder.
//
// The dialog is made for one choice and destroyed after it; it never checks
// the File box's text (a typed name, a folder, the empty text are returned
// as they stand).
#pragma once

#include "workbench/app/Dialogs.h"
#include "workbench/app/file_dialog_rules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace molvek {

class FolderList;
class PictureButton;

class FDlgFs : public QDialog {
  Q_OBJECT

 public:
  // `program_folder` is where the program runs from: the first folder the
  // dialog works in (before any folder is selected) and Dirshow's folder.
  FDlgFs(Dialogs& dialogs, const QString& program_folder, QWidget* parent = nullptr);

  // Shows the dialog modally in `start_folder`. The mode labels OK "Open"
  // or "Save"; nothing else differs. Gives the File box's text on OK
  // (or a double-clicked file), the empty text on Cancel or close.
  QString ChooseFile(FileDialogMode mode, const QString& start_folder);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void selectFolder(const QString& folder);
  void goBack();
  void openInShell();
  void showNewFolderBox();
  void makeNewFolder();
  void deleteFolder();
  void chooseDrive(int index);
  void setFileListFolder(const QString& folder);
  void refilter(const QString& filter);
  void refreshFiles();
  void clickFile();
  // Puts a path in the File box, shown with U+FFFD for each byte of a name
  // that isn't UTF-8; the path itself is what OK gives while it stands.
  void setFileBox(const QString& path);
  void showHint(int image);
  void clearHints();
  void confirm();
  void cancel();

  Dialogs& dialogs_;
  const QString program_folder_;

  // The dialog's state.
  QString ChosenPath;
  QStringList ModeCaptions;
  VisitedFolders visited_;
  QString DialogFolder;
  QString DirshowPath;
  QStringList hint_texts_;
  bool BackInProgress = false;
  QString files_folder_;
  QString file_box_path_;  // the path behind the File box's text
  std::vector<QRegularExpression> patterns_;

  // The controls, named as their objectNames.
  QLabel* EtDsk = nullptr;
  QComboBox* LDisks = nullptr;
  PictureButton* Bt[3] = {};
  QLineEdit* IdNova = nullptr;
  QLabel* EtExpl = nullptr;
  FolderList* LDirs = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* LFlts = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* LFtxs = nullptr;  // LFtxs(0)
  QLabel* Label1 = nullptr;
  QLineEdit* IdFtx = nullptr;
  QPushButton* BtOk = nullptr;
  QPushButton* BtSurt = nullptr;
};

// The file dialog as the dialog service shows it: one FDlgFs in the folder
// of the running program.
QString RunFileDialog(QWidget* parent, FileDialogMode mode, const QString& start_folder, Dialogs& dialogs);

}  // namespace molvek
