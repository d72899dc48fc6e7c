/*
 * Shows a non-modal editor for the tool list and works on the caller's ToolsState directly, with
 * no private copy. Construction settles the language, sets the captions, reads the tools file and
 * fills the list. After that SelectedTool links the two halves of the window: choosing a line sets
 * it and loads the fields, clearing the fields sets it to 0, and storing or deleting acts on that
 * slot and rebuilds the list. The file is written by saveAndClose; closing with Esc leaves stored
 * changes in memory. ShowToolsEditor reuses an editor that is still open.
 */
#include "workbench/forms/FTools.h"

#include "platform/directory.h"
#include "platform/process.h"
#include "workbench/app/Dialogs.h"
#include "workbench/forms/form_style.h"
#include "workbench/forms/tools_menu_actions.h"
#include "workbench/tools/language.h"
#include "workbench/tools/tool_editing.h"
#include "workbench/tools/tool_files.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace molvek {
namespace {

const QColor kBackground(190, 209, 246);
const QColor kDarkRed(128, 0, 0);
const QColor kCyan(0, 255, 255);

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

FTools::FTools(ProgramState& program, ToolsState& tools, Dialogs& dialogs, QWidget* host)
    : QWidget(nullptr, Qt::Window), program_(program), state_(tools), dialogs_(dialogs), ToolsHost(host) {
  setObjectName(QStringLiteral("FTools"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Taken before any file dialog can run, so that browse() has the folder to start in and to go
  // back to.
  EditorStartFolder = CurrentDirectory();
  // While this is false ClearToolFields leaves the focus alone, so the RefreshToolList call below
  // can't move it during construction.
  EditorReady = false;
  buildControls();
  SetBackground(Ped, kBackground);  // the frame takes the form's colour
  // The language must be settled before setCaptions(), which picks its texts by the LanguageIndex
  // stored here.
  const LanguageChoice choice =
      ChooseLanguage(program_.CommandLineWord, program_.LanguageIndex, LanguageFileToRead(state_.folders));
  program_.LanguageIndex = choice.LanguageIndex;
  NoLanguageSource = choice.NoLanguageSource;
  if (!choice.problem.isEmpty()) dialogs_.ShowMessage(this, choice.problem, QStringLiteral("MOLVEK"));
  setCaptions();
  SelectedTool = 0;
  const QString tools_file = ToolsFileToRead(state_.folders);
  const ReadToolsResult read = ReadTools(state_.tools, tools_file);
  const QString message = ReadToolsMessage(read, tools_file, &state_.told_too_many_tools);
  if (!message.isEmpty()) dialogs_.ShowMessage(this, message, QStringLiteral("MOLVEK"));
  if (read.ok) RefreshToolList();
  EditorReady = true;
  Ed[0]->setFocus(Qt::OtherFocusReason);  // taken when the window first shows
}

void FTools::buildControls() {
  QFont bold = font();
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  setFont(bold);
  QFont regular = bold;
  regular.setBold(false);
  SetBackground(this, kBackground);

  EtTools = new QLabel(this);
  EtTools->setObjectName(QStringLiteral("EtTools"));
  SetColour(EtTools, QPalette::WindowText, kDarkRed);
  Lst = new QListWidget(this);
  Lst->setObjectName(QStringLiteral("Lst"));
  BtNou = Button(QStringLiteral("BtNou"), QStringLiteral("+"), this);
  BtBrr = Button(QStringLiteral("BtBrr"), QStringLiteral("-"), this);
  for (QPushButton* b : {BtNou, BtBrr}) SetColour(b, QPalette::Button, kCyan);
  BtEsc = Button(QStringLiteral("BtEsc"), QStringLiteral("Esc"), this);
  BtOk = Button(QStringLiteral("BtOk"), QStringLiteral("Ok"), this);

  Ped = new QGroupBox(this);
  Ped->setObjectName(QStringLiteral("Ped"));
  auto* fields = new QGridLayout(Ped);
  for (int i = 0; i < 4; ++i) {
    Et[i] = new QLabel(Ped);
    Et[i]->setObjectName(QStringLiteral("Et(%1)").arg(i));
    Ed[i] = new QLineEdit(Ped);
    Ed[i]->setObjectName(QStringLiteral("Ed(%1)").arg(i));
    Ed[i]->setFont(regular);
    fields->addWidget(Et[i], 2 * i, 0, 1, 2);
    // Each label takes row 2i and its field row 2i + 1. The field with i = 1 is in row 3 and spans
    // one column, not two, which leaves column 1 of that row for BtCerc; the last field is in row
    // 7, so OkEd gets row 8.
    fields->addWidget(Ed[i], 2 * i + 1, 0, 1, i == 1 ? 1 : 2);
  }
  for (int i = 0; i < 4; ++i) Et[i]->setBuddy(Ed[i]);  // the fields' names for a screen reader
  BtCerc = Button(QStringLiteral("BtCerc"), QStringLiteral(u"···"), Ped);
  BtCerc->setAccessibleName(QStringLiteral("Browse for the file"));
  fields->addWidget(BtCerc, 3, 1);
  OkEd = Button(QStringLiteral("OkEd"), QStringLiteral("<-"), Ped);
  fields->addWidget(OkEd, 8, 0, Qt::AlignLeft);

  auto* side = new QVBoxLayout;
  side->addWidget(BtNou);
  side->addWidget(BtBrr);
  side->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BtEsc);
  bottom->addWidget(BtOk);
  auto* grid = new QGridLayout(this);
  grid->addWidget(EtTools, 0, 0);
  grid->addWidget(Lst, 1, 0);
  grid->addLayout(side, 1, 1);
  grid->addLayout(bottom, 2, 0);
  grid->addWidget(Ped, 0, 2, 3, 1);
  Lst->setMinimumWidth(140);
  Ped->setMinimumWidth(240);

  // A line is chosen by a click or by moving the selection with the keys,
  // not by the list taking the focus (which only sets its current row).
  connect(Lst, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = Lst->selectedItems();
    if (chosen.size() == 1) chooseLine(Lst->row(chosen.front()));
  });
  // A click on the line already selected changes no selection, so itemSelectionChanged stays
  // silent; this connection reloads the stored fields then, replacing what was typed.
  connect(Lst, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseLine(Lst->row(item)); });
  connect(BtNou, &QPushButton::clicked, this, &FTools::addNew);
  connect(BtBrr, &QPushButton::clicked, this, &FTools::deleteChosen);
  connect(OkEd, &QPushButton::clicked, this, &FTools::storeFields);
  connect(BtCerc, &QPushButton::clicked, this, &FTools::browse);
  connect(BtOk, &QPushButton::clicked, this, &FTools::saveAndClose);
  connect(BtEsc, &QPushButton::clicked, this, &QWidget::close);
  // The key the button is named after does what the button does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, BtEsc, &QPushButton::click);
  // Enter moves on to the next field, and from the last one to "<-".
  for (int i = 0; i < 4; ++i) {
    QWidget* next = i < 3 ? static_cast<QWidget*>(Ed[i + 1]) : OkEd;
    connect(Ed[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(Qt::OtherFocusReason); });
  }
}

void FTools::setCaptions() {
  const ToolsEditorCaptions captions = ToolsEditorCaptionsFor(program_.LanguageIndex);
  setWindowTitle(captions.window);
  EtTools->setText(captions.tools);
  Lst->setAccessibleName(captions.tools);  // a list takes no name from a buddy
  Ped->setTitle(captions.tool);
  Et[0]->setText(captions.title);
  Et[1]->setText(captions.file);
  Et[2]->setText(captions.work_dir);
  Et[3]->setText(captions.params);
}

void FTools::RefreshToolList() {
  // Clearing the list changes its selection, which could otherwise reach chooseLine while the rows
  // and the table disagree.
  const QSignalBlocker quiet(Lst);
  Lst->clear();
  // ToolTable is used from slot 1 on, so slot i lands in row i - 1; chooseLine adds the 1 back.
  for (int i = 1; i <= state_.tools.ToolCount; ++i) Lst->addItem(state_.tools.ToolTable[i].Title);
  ClearToolFields();
}

void FTools::ClearToolFields() {
  for (QLineEdit* field : Ed) field->clear();
  SelectedTool = 0;
  {
    // Dropping the selection is silent too. When RefreshToolList has already blocked Lst, this
    // inner blocker restores that blocked state and not an unblocked one.
    const QSignalBlocker quiet(Lst);
    Lst->setCurrentRow(-1);
    Lst->clearSelection();
  }
  if (EditorReady) Ed[0]->setFocus(Qt::OtherFocusReason);
}

void FTools::ShowTool(int slot) {
  const ToolEntry& tool = state_.tools.ToolTable[slot];
  Ed[0]->setText(tool.Title);
  Ed[1]->setText(tool.File);
  Ed[2]->setText(tool.WorkDir);
  Ed[3]->setText(tool.Params);
}

void FTools::chooseLine(int row) {
  // Rows from ToolCount on have no slot. With three tools, rows 0 to 2 pass and row 2 gives slot
  // 3; -1 is turned away.
  if (row < 0 || row >= state_.tools.ToolCount) return;
  SelectedTool = static_cast<std::int16_t>(row + 1);
  ShowTool(SelectedTool);
}

void FTools::addNew() { ClearToolFields(); }

void FTools::deleteChosen() {
  // Rebuilding after a delete also resets SelectedTool to 0, so a second press of "-" doesn't act
  // on whatever the old slot number now holds.
  if (DeleteTool(state_.tools, SelectedTool)) RefreshToolList();
}

void FTools::storeFields() {
  const ToolFields fields{Ed[0]->text(), Ed[1]->text(), Ed[2]->text(), Ed[3]->text()};
  // SelectedTool says where the fields go: the chosen slot, or 0 after "+" when no line is chosen.
  // The two refusals return early and so skip the refresh below, which would wipe the typed text.
  switch (StoreTool(state_.tools, SelectedTool, fields, PathSeparator())) {
    case StoreOutcome::kStored: break;
    case StoreOutcome::kListFull:
      dialogs_.ShowMessage(this,
                           QStringLiteral("The list already holds %1 tools, the most the Tools menu can show. "
                                          "Delete a tool before adding another.")
                               .arg(kMaxTools),
                           windowTitle());
      return;  // the fields keep what was typed
    case StoreOutcome::kNoTitle:
      dialogs_.ShowMessage(this,
                           QStringLiteral("A tool needs a title: it is the tool's entry in the Tools menu. "
                                          "Type one before storing the tool."),
                           windowTitle());
      Ed[0]->setFocus(Qt::OtherFocusReason);
      return;
  }
  RefreshToolList();
  ClearToolFields();
}

void FTools::browse() {
  const QString path = dialogs_.ChooseFile(this, FileDialogMode::kOpen, EditorStartFolder);
  if (!path.isEmpty()) {
    const FileAndFolder split = SplitChosenPath(path, PathSeparator());
    // Only the file and folder fields change; the title and parameters keep their text, and the
    // tool itself changes only with storeFields().
    Ed[1]->setText(split.file);
    Ed[2]->setText(split.folder);
  }
  // Runs after a cancel as well, putting the process's current folder back to the one the editor
  // opened in; a failure is passed over.
  QString ignored;
  (void)SetCurrentDirectory(EditorStartFolder, &ignored);
}

void FTools::saveAndClose() {
  const FileResult written = SaveToolsFile(state_.tools, state_.folders);
  if (!written.ok) {
    dialogs_.ShowMessage(this,
                         QStringLiteral("%1 can't be written: %2. The list stays here; nothing was saved.")
                             .arg(ToolsFileToWrite(state_.folders), written.reason),
                         QStringLiteral("MOLVEK"));
    return;
  }
  // A host destroyed meanwhile reads as null through the QPointer, and the window still closes.
  if (NoLanguageSource && ToolsHost) FillToolsMenu(*ToolsHost, state_, dialogs_);
  close();
}

FTools* ShowToolsEditor(QWidget* host, ProgramState& program, ToolsState& tools, Dialogs& dialogs) {
  static QPointer<FTools> open;
  if (!open) {
    open = new FTools(program, tools, dialogs, host);
  } else {
    // An editor already open gets only the new host; it goes on with the program, tools and
    // dialogs it was built with.
    open->setHost(host);
  }
  open->show();
  open->raise();
  open->activateWindow();
  return open;
}

}  // namespace molvek

#include "moc_FTools.cpp"
