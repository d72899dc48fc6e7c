// The tools editor: the list of tools on the left, the four fields of one
// tool on the right. "+" starts a new tool, "-" deletes the chosen one, "<-"
// stores the fields, "Ok" writes Tools.rel and closes, "Esc" closes. It works
// on the program's tool list in place, so a change stored with "<-" lasts
// until Tools.rel is read again, even after "Esc".
#pragma once

#include "workbench/app/ProgramState.h"
#include "workbench/tools/tools_state.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace molvek {

class Dialogs;

class FTools : public QWidget {
  Q_OBJECT

 public:
  // `host` is the window whose Tools menu "Ok" refills (ToolsHost). The
  // editor sets `program`'s LanguageIndex and edits `tools` in place.
  FTools(ProgramState& program, ToolsState& tools, Dialogs& dialogs, QWidget* host);

  void setHost(QWidget* host) { ToolsHost = host; }

 private:
  void buildControls();
  void setCaptions();
  void RefreshToolList();
  void ClearToolFields();
  void ShowTool(int slot);
  void chooseLine(int row);
  void addNew();
  void deleteChosen();
  void storeFields();
  void browse();
  void saveAndClose();

  ProgramState& program_;
  ToolsState& state_;
  Dialogs& dialogs_;
  QPointer<QWidget> ToolsHost;
  QString EditorStartFolder;
  bool EditorReady = false;
  bool NoLanguageSource = false;
  std::int16_t SelectedTool = 0;

  QLabel* EtTools = nullptr;
  QListWidget* Lst = nullptr;
  QPushButton* BtNou = nullptr;
  QPushButton* BtBrr = nullptr;
  QGroupBox* Ped = nullptr;
  std::array<QLabel*, 4> Et{};
  std::array<QLineEdit*, 4> Ed{};
  QPushButton* BtCerc = nullptr;
  QPushButton* OkEd = nullptr;
  QPushButton* BtEsc = nullptr;
  QPushButton* BtOk = nullptr;
};

// Shows the editor for `host` without blocking it: creates it the first time,
// or brings the open one forward. Gives the editor.
FTools* ShowToolsEditor(QWidget* host, ProgramState& program, ToolsState& tools, Dialogs& dialogs);

}  // namespace molvek
