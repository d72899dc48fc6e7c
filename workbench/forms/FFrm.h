// The main window: the source pane `Text1` above, the result pane `Text2`
// below, a column of operation buttons at the left, the counters of `Text1`,
// a status line of hints along the bottom, and the menu bar through which
// every other command is reached.
//
// This file and FFrm.cpp hold the window itself: its controls and menus, its
// start-up, the resize layout, the counters, the hints, the Selection-menu
// enabling, the Fonts menu, Exit, Unload and Activate. The handlers of the
// operations live one family to a file: FFrm_buttons.cpp, FFrm_selection.cpp,
// FFrm_sort.cpp, FFrm_lines.cpp, FFrm_find.cpp, FFrm_files.cpp, FFrm_tools.cpp;
// the buttons and menus of the operations table (workbench/ops/) take their
// captions and hints from it and run through FFrm_operations.cpp.
//
// Every control and menu entry carries its name as objectName ("Text1",
// "Bt(4)", "OpLin(12)"), so that tests and later windows find it.
#pragma once

#include "workbench/app/recent_files.h"
#include "workbench/app/text_files.h"
#include "workbench/layout/resize_layout.h"
#include "workbench/layout/twips.h"
#include "workbench/ops/operations.h"
#include "workbench/text/quoting.h"
#include "workbench/text/text.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QKeyEvent;
class QPushButton;
class QRadioButton;

namespace molvek {

// The window's caption at start and after File, New.
inline constexpr char kFFrmCaption[] = "MOLVEK: Working with plain text";

class Dialogs;
class OperationRunner;
class Pane;
class PaneDocument;
class UndoHistory;
class FindSession;
class SearchableText;
struct FindResult;
struct ProgramState;
class PictureButton;

// The state of the main window that the operations read. Set once at start,
// except `QuoteStyle`, which the option buttons `OpL` change. Index 0 of the
// quoting tables is the Basic style, index 1 the Pascal style.
struct FFrmState {
  Text LineBreak;
  std::int16_t QuoteStyle = 0;
  // QuoteChar, DoubledQuote, ContinuationBreak, BreakLiteral, StatementEnd.
  QuoteTables Quoting;
  // The font family of `Text2` at start; operations give it back to `Text2`.
  QString PaneFontName;
  // The folder of the executable, made the current directory at start.
  QString ProgramFolder;
};

class FFrm : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the start-up sequence; the caller shows the window. `program` is the
  // program-wide state, which the windows this one opens get from it.
  FFrm(Dialogs& dialogs, ProgramState& program, QWidget* parent = nullptr);
  ~FFrm() override;

  [[nodiscard]] Pane* text1() const { return Text1; }
  [[nodiscard]] Pane* text2() const { return Text2; }
  [[nodiscard]] const FFrmState& state() const { return state_; }
  [[nodiscard]] const StartSizes& startSizes() const { return start_; }
  // The twips per pixel the window was laid out with.
  [[nodiscard]] TwipScale twipScale() const { return scale_; }
  // Opens each file into Text1 in order as File, Open does: appended, the
  // caption set by each file opened, a message for each that can't be read.
  void openFiles(const QStringList& paths);

 protected:
  bool event(QEvent* event) override;                          // Activate
  void closeEvent(QCloseEvent* event) override;                // Unload
  bool eventFilter(QObject* watched, QEvent* event) override;  // hints, background, resize, Ctrl+Tab

  // The Find form and the sorting form while they are loaded; null otherwise.
  // Closing this window unloads them.
  QPointer<QWidget> find_form_;
  QPointer<QWidget> sort_form_;

 private slots:
  // FFrm_buttons.cpp
  void OnBt(int index);
  void OnOpL(int index);
  void OnOpPars();
  // FFrm_selection.cpp
  void OnOpSel(int index);
  void OnOpEd(int index);
  void OnOpUseResult();
  // FFrm_sort.cpp
  void OnOpLinSort();
  // FFrm_lines.cpp
  void OnOpLin(int index);
  void OnBtXtr();
  void OnBtInsL();
  void OnIdClauChange();
  // FFrm_find.cpp
  void OnOpCerc();
  void OnCercMes();
  // FFrm_files.cpp
  void OnOpFtx(int index);
  // FFrm_tools.cpp
  void OnOpEdTools();
  void OnITool(int index);
  void OnOpInfo();
  void OnOpQuant();
  // FFrm.cpp
  void OnOpFnt(int index);
  void OnOpSurt();
  void OnText1Change();
  void OnText1MouseUp();
  void OnText2MouseUp();

 private:
  void buildControls();
  void buildMenus();
  void connectHandlers();
  void Load();
  // FFrm_find.cpp
  void ShowFind(Pane* pane);
  void OnOkCerc();
  void OnBtRplAll();
  // Runs `step` of the find session on `pane`: at once for a pane up to the
  // runner's threshold, else on the runner's worker (FFrm_find.cpp). With
  // `whole_text`, a step that may edit much of the text ("Replace all"): on
  // the worker, a big edit is made there into a new document for the pane.
  using FindStep = std::function<FindResult(FindSession&, SearchableText&)>;
  void runFind(Pane* pane, const QString& label, const FindStep& step, bool whole_text = false);
  // Shows the result's message and gives `pane` the focus when it found.
  void showFindResult(Pane* pane, const FindResult& result);
  [[nodiscard]] Pane* searchPaneWidget() const;
  // FFrm_files.cpp: appends the file to Text1 and names it in the caption;
  // "Open" (not "Open Unix text") notes a Unix text on the status line.
  void openIntoText1(const QString& path, LineEndRules rules = LineEndRules::kOpenAndSave);
  // FFrm_files.cpp: the recent files, read from the program's store at start,
  // kept in it after each change, and shown in OpRecent.
  void loadRecentFiles();
  void rememberRecentFile(const QString& path);
  void openRecentFile(const QString& path);
  void keepRecentFiles();
  // The same into `pane` (Text1 or Text2), as a drop of files on it opens them.
  // `then` runs once the file was appended or its failure shown (not when cancelled).
  void openInto(Pane& pane, const QString& path, LineEndRules rules = LineEndRules::kOpenAndSave,
                std::function<void()> then = {});
  void openEach(Pane& pane, QStringList paths);
  void noteOpenedFile(const QString& path, LineEndRules rules, OpenedFileNotes notes);
  void openDroppedFiles(Pane& pane, const QStringList& paths);
  void saveFrom(const Pane& pane, const QString& path, LineEndRules rules);
  // FFrm_tools.cpp: fills ITool(1..12) from the tools list.
  void FillToolsMenu();

  void applyLayout();
  void applyStep(const LayoutStep& step);
  // `control` shows `hint` in LDescr when the pointer moves over it; the
  // hint is its tooltip and accessible description too.
  void addHint(QWidget* control, const QString& hint);
  // Ctrl+Tab and Ctrl+Shift+Tab in a pane: the focus moves on or back, and
  // the key is taken; false for every other key, which the pane gets.
  bool moveFocusFromPane(const QKeyEvent& key);
  void setHint(const QString& hint);
  void OnSelectionMouseUp(const Pane& pane);
  // Text2's font with another family, its size kept. The operations give it
  // back the family it had at start (Bt(9) switches it to "Symbol").
  void setText2Family(const QString& family);
  // FFrm_operations.cpp: runs `row` on Text1 with the inputs its function
  // takes (the answer of its box, the key box, Text2); the result goes to
  // Text2, or, for an addition, behind Text1.
  void runOnText1(const ops::Operation& row);
  void runWithSecondInput(const ops::Operation& row, ops::TwoTexts op);
  void runColumn(const ops::Operation& row, ops::Column op);
  void runWithPattern(const ops::Operation& row, ops::WithPattern op);
  // A document for a result of `size` characters in Text2 when the job runs
  // on the runner's worker thread, which then makes it (job_texts.h).
  [[nodiscard]] std::shared_ptr<PaneDocument> resultDocument(std::int64_t size);
  // FFrm_selection.cpp: `op` of the selection of `pane`, in its place.
  void runOnSelection(const ops::Operation& row, Pane& pane, std::function<Text(TextView)> op);
  // FFrm_runner.cpp: the runner of long work, and the window locked while it runs.
  void makeRunner();
  void lockForWork(bool busy);
  void cancelWorkBeforeClosing();

  Dialogs& dialogs_;
  ProgramState& program_;
  RecentFiles recent_;
  FFrmState state_;
  StartSizes start_;
  TwipScale scale_;
  QHash<const QObject*, QString> hints_;  // the controls with a hint
  OperationRunner* runner_ = nullptr;     // every operation and file of this window runs through it
  QList<QPointer<QObject>> locked_;       // what lockForWork disabled

  // Controls, named as their objectName.
  QWidget* background_ = nullptr;  // the window's own surface under the controls
  Pane* Text1 = nullptr;
  Pane* Text2 = nullptr;
  std::array<QPushButton*, ops::kButtons.size()> Bt{};
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 2> OpL{};
  QCheckBox* OpTrim = nullptr;
  QPushButton* BtXtr = nullptr;
  QLineEdit* IdClau = nullptr;
  QLabel* EtClau = nullptr;
  PictureButton* BtInsL = nullptr;
  QLabel* EtL = nullptr;
  QLabel* EtNL = nullptr;
  QLabel* EtSel = nullptr;
  QLabel* LDescr = nullptr;

  // Menus and their entries.
  QMenu* OpsFtx = nullptr;
  QMenu* OpRecent = nullptr;  // File, Recent files: RecentFile(0) the most recent
  QMenu* OpLins = nullptr;
  QMenu* OpsCerc = nullptr;
  QMenu* OpEdit = nullptr;
  QMenu* OpSelec = nullptr;
  QMenu* Fonts = nullptr;
  QMenu* Tools = nullptr;
  QMenu* OpInf0 = nullptr;
  std::array<QAction*, 7> OpFtx{};
  QAction* OpSurt = nullptr;
  std::array<QAction*, ops::kLinesMenu.size()> OpLin{};
  QAction* OpCerc = nullptr;
  QAction* CercMes = nullptr;
  QAction* OpPars = nullptr;
  std::array<QAction*, ops::kEditionMenu.size()> OpEd{};
  QAction* OpUseResult = nullptr;
  UndoHistory* undo_history_ = nullptr;  // of both panes, owned by Qt
  std::array<QAction*, ops::kSelectionMenu.size()> OpSel{};
  std::array<QAction*, 3> OpFnt{};
  QAction* OpEdTools = nullptr;
  std::array<QAction*, 12> ITool{};  // ITool(1) is ITool[0]
  QAction* OpInfo = nullptr;
  QAction* OpQuant = nullptr;
};

}  // namespace molvek
