// The tools editor driven through its real controls, on a temporary program
// folder, with the scripted dialog service.
#include "platform/directory.h"
#include "platform/process.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "workbench/forms/FTools.h"
#include "workbench/forms/tools_menu_actions.h"
#include "workbench/tools/tools_menu.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace molvek;
using molvek::testing::ScriptedDialogs;

namespace {

// A window with a Tools menu like the main window's: "Edit Tools", a
// separator, and twelve hidden, empty entries ITool(1) .. ITool(12).
class ToolsHostWindow : public QMainWindow {
 public:
  ToolsHostWindow() {
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->addAction(QStringLiteral("Edit Tools"))->setObjectName(QStringLiteral("OpEdTools"));
    tools->addSeparator()->setObjectName(QStringLiteral("sept"));
    for (int i = 1; i <= kMaxTools; ++i) {
      QAction* a = tools->addAction(QString());
      // Named by the same function that tool() searches with, so both agree on the entry for each
      // number from 1 to kMaxTools.
      a->setObjectName(ToolActionName(i));
      a->setVisible(false);
    }
  }
  QAction* tool(int i) const { return findChild<QAction*>(ToolActionName(i)); }
};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // The marker keeps a missing file from comparing equal to an empty one. The file is read without
  // text translation, so "\r\n" is compared byte for byte.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failure here is recorded but returns just from this helper. The file is closed when `f` goes
  // out of scope, so its bytes are on disk before the caller opens the editor.
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Each tool takes four lines, in the order title, file, work directory, parameters, and a blank
// line where the next title would be ends the list. ToolsFile(1) is "Tool 1", "t1.exe", two empty
// lines and the ending blank one.
QByteArray ToolsFile(int n) {
  QByteArray s;
  for (int i = 1; i <= n; ++i)
    s += "Tool " + QByteArray::number(i) + "\r\nt" + QByteArray::number(i) + ".exe\r\n\r\n\r\n";
  return s + "\r\n";
}

// A file chooser that wanders off to another folder, as a dialog may.
class WanderingDialogs : public ScriptedDialogs {
 public:
  QString ChooseFile(QWidget* parent, FileDialogMode mode, const QString& start_folder) override {
    // Done before the scripted answer is returned, so the current directory has already changed
    // when the editor gets the path back.
    QDir::setCurrent(QDir::rootPath());
    return ScriptedDialogs::ChooseFile(parent, mode, start_folder);
  }
};

}  // namespace

// The editor works on program_, state_ and dialogs_ of this object, so a test can look at the tool
// table and the recorded messages while the window is open. Unlike the others, host_ lives for the
// whole run.
class TestFTools : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void captionsFollowTheLanguage_data();
  void captionsFollowTheLanguage();
  void coloursAndFonts();
  void addsChangesDeletesAndOkWritesToolsRel();
  void okWithALanguageWordLeavesTheMenu();
  void escWritesNothingButKeepsTheTable();
  void closingTheWindowIsEsc();
  void escapeKeyIsEsc();
  void thirteenthToolIsRefused();
  void emptyTitleIsRefused_data();
  void emptyTitleIsRefused();
  void openingChoosesNoLine();
  void enterMovesTheFocus();
  void browseSplitsThePathAndRestoresTheFolder();
  void browseCancelledChangesNothing();
  void toolsRelThatCantBeWrittenKeepsTheEditorOpen();
  void menuShowsThreeToolsAndHidesNine();
  void moreThanTwelveToolsIsSaidOnce();
  void windowWithoutToolEntriesSaysNoForm();
  void installedProgramKeepsTheListInTheUsersFolder();

 private:
  // Returns while the editor is shown, unlike a modal call, so the test goes on to drive it. What
  // it changes shows up at once in state_ and program_.
  FTools* openEditor() { return ShowToolsEditor(&host_, program_, state_, dialogs_); }
  template <typename T>
  T* find(FTools* editor, const QString& name) {
    T* w = editor->findChild<T*>(name);
    // qFatal ends the whole run with the missing name, so callers use the result without a null
    // check.
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }
  QLineEdit* Ed(FTools* e, int i) { return find<QLineEdit>(e, QStringLiteral("Ed(%1)").arg(i)); }
  QListWidget* Lst(FTools* e) { return find<QListWidget>(e, QStringLiteral("Lst")); }
  void click(FTools* e, const char* name) {
    QTest::mouseClick(find<QPushButton>(e, QString::fromLatin1(name)), Qt::LeftButton);
  }
  void clickLine(FTools* e, int row) {
    QListWidget* list = Lst(e);
    // An item view takes its mouse events on the viewport, and visualItemRect gives viewport
    // coordinates. `row` counts from 0 and must exist.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  void type(FTools* e, int field, const QString& text) {
    // Clearing first makes an empty `text` meaningful: no keys follow and the field stays empty.
    Ed(e, field)->clear();
    QTest::keyClicks(Ed(e, field), text);
  }
  // init makes dir_ the current directory, which is where the editor looks for Tools.rel as long
  // as state_.folders is left as constructed.
  QString toolsRel() const { return dir_->filePath(QStringLiteral("Tools.rel")); }

  QString start_folder_;
  std::unique_ptr<QTemporaryDir> dir_;
  ProgramState program_;
  ToolsState state_;
  ScriptedDialogs dialogs_;
  ToolsHostWindow host_;
};

void TestFTools::init() {
  // Remembered before the move into the temporary folder, so cleanup can go back.
  start_folder_ = QDir::currentPath();
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir::setCurrent(dir_->path()));
  program_ = ProgramState();
  state_ = ToolsState();
  dialogs_ = ScriptedDialogs();
  // host_ is not rebuilt between tests, so entries that an earlier one filled are emptied and
  // hidden here.
  for (int i = 1; i <= kMaxTools; ++i) {
    host_.tool(i)->setText(QString());
    host_.tool(i)->setVisible(false);
  }
}

void TestFTools::cleanup() {
  // Tests may end with the editor still open, on purpose or after a failure. topLevelWidgets
  // returns a list of its own, so deleting windows during the loop does not disturb it.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<FTools*>(w)) delete w;
  }
  // The current directory moves out first, because some systems refuse to remove a folder that is
  // in use as one.
  QDir::setCurrent(start_folder_);
  dir_.reset();
}

void TestFTools::captionsFollowTheLanguage_data() {
  QTest::addColumn<QString>("word");
  QTest::addColumn<QByteArray>("lng");  // empty: no Lng.txt
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<int>("index");
  const QStringList english{"Tools edition", "Tools", "Tool", "Title", "File", "Work directory", "Parameters"};
  const QStringList catalan{u"Edició eines"_qs,     "Eines",         "Eina", u"Títol"_qs, "Fitxer",
                            "Directori de treball", u"Paràmetres"_qs};
  const QStringList spanish{u"Edición utilidades"_qs, "Utilidades",    "Utilidad", u"Título"_qs, "Fichero",
                            "Directorio de trabajo",  u"Parámetros"_qs};
  // The language numbers are 0 for English, 1 for Catalan and 2 for Spanish; English is what
  // remains when nothing chooses another.
  QTest::newRow("no word, no Lng.txt") << "" << QByteArray() << english << 0;
  QTest::newRow("cat") << "cat" << QByteArray() << catalan << 1;
  // Upper case, to show that the word is matched without regard to case.
  QTest::newRow("ESP") << "ESP" << QByteArray() << spanish << 2;
  // The language is what stands before the comma; the x after it is ignored.
  QTest::newRow("Lng.txt esp") << "" << QByteArray("esp,x\r\n") << spanish << 2;
  QTest::newRow("Lng.txt quoted cat") << "" << QByteArray("\"cat\"\r\n") << catalan << 1;
  // The word decides although it names neither Catalan nor Spanish: the result is English, and the
  // "cat" in Lng.txt is not used.
  QTest::newRow("word beats Lng.txt") << "engl" << QByteArray("cat\r\n") << english << 0;
}

void TestFTools::captionsFollowTheLanguage() {
  QFETCH(QString, word);
  QFETCH(QByteArray, lng);
  QFETCH(QStringList, captions);
  QFETCH(int, index);
  // Written before the editor opens, since the captions are settled by then. With no bytes to
  // write the file is not made at all, which is a different case from an empty one.
  if (!lng.isEmpty()) WriteAll(dir_->filePath("Lng.txt"), lng);
  program_.CommandLineWord = word;
  FTools* e = openEditor();
  const QStringList shown{e->windowTitle(),
                          find<QLabel>(e, "EtTools")->text(),
                          find<QGroupBox>(e, "Ped")->title(),
                          find<QLabel>(e, "Et(0)")->text(),
                          find<QLabel>(e, "Et(1)")->text(),
                          find<QLabel>(e, "Et(2)")->text(),
                          find<QLabel>(e, "Et(3)")->text()};
  QCOMPARE(shown, captions);
  QCOMPARE(program_.LanguageIndex, index);
}

void TestFTools::coloursAndFonts() {
  FTools* e = openEditor();
  const QColor blue(190, 209, 246);
  QCOMPARE(e->palette().color(QPalette::Window), blue);
  QCOMPARE(find<QGroupBox>(e, "Ped")->palette().color(QPalette::Window), blue);
  QCOMPARE(find<QPushButton>(e, "BtNou")->palette().color(QPalette::Button), QColor(0, 255, 255));
  QCOMPARE(find<QPushButton>(e, "BtBrr")->palette().color(QPalette::Button), QColor(0, 255, 255));
  QCOMPARE(find<QLabel>(e, "EtTools")->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  QVERIFY(e->font().bold());
  QCOMPARE(e->font().pointSizeF(), 8.25);
  // Child widgets inherit the bold font of the window, so the field must have a weight of its own
  // to pass.
  QVERIFY(!Ed(e, 0)->font().bold());
  QCOMPARE(find<QPushButton>(e, "BtCerc")->text(), u"···"_qs);
}

void TestFTools::addsChangesDeletesAndOkWritesToolsRel() {
  // "One" has neither work directory nor parameters and "Two" has parameters alone, so the reader
  // must keep empty lines in their places instead of taking one for the end of the list.
  WriteAll(toolsRel(), "One\r\none.exe\r\n\r\n\r\nTwo\r\ntwo.exe\r\n\r\n-x\r\n\r\n");
  FTools* e = openEditor();
  QCOMPARE(Lst(e)->count(), 2);
  QCOMPARE(Lst(e)->item(1)->text(), "Two");

  // A tool chosen, then "+" and "<-": a new tool, the chosen one untouched;
  // a full path sets the work directory by itself.
  clickLine(e, 1);
  QCOMPARE(Ed(e, 0)->text(), "Two");
  click(e, "BtNou");
  QCOMPARE(Ed(e, 0)->text(), QString());
  const QChar sep = PathSeparator();
  // The comma and the quotation marks must reach the file unchanged, since Tools.rel holds one
  // value to a line and needs no quoting.
  type(e, 0, "Three, \"quoted\"");
  // The empty first element puts a separator at the front: with "/" this types /opt/my
  // tools/run.sh.
  type(e, 1, QStringList{"", "opt", "my tools", "run.sh"}.join(sep));
  type(e, 2, "ignored");
  // The blank at the end must survive the table and the file; the comparison of Tools.rel below
  // includes it.
  type(e, 3, "a,b ");
  click(e, "OkEd");
  QCOMPARE(Lst(e)->count(), 3);
  // ToolTable counts from 1 and the list from 0, so the line clicked as row 1 is entry 2.
  QVERIFY(state_.tools.ToolTable[2] == (ToolEntry{"Two", "two.exe", "", "-x"}));
  QCOMPARE(Lst(e)->item(2)->text(), "Three, \"quoted\"");
  QCOMPARE(Ed(e, 0)->text(), QString());
  // With no line chosen, another "<-" would add a tool and not overwrite the one just stored.
  QCOMPARE(Lst(e)->currentRow(), -1);

  // Choosing a line shows it; "<-" changes it in place.
  clickLine(e, 0);
  QCOMPARE(Ed(e, 1)->text(), "one.exe");
  type(e, 0, "One again");
  click(e, "OkEd");
  QCOMPARE(Lst(e)->item(0)->text(), "One again");
  QCOMPARE(Lst(e)->count(), 3);

  // "-" with no line chosen does nothing; with one it deletes.
  click(e, "BtBrr");
  QCOMPARE(Lst(e)->count(), 3);
  // Row 1 is "Two", so the list shrinks to "One again" and "Three", which must move up from entry
  // 3 to entry 2 in the file and the menu.
  clickLine(e, 1);
  QCOMPARE(Ed(e, 3)->text(), "-x");
  click(e, "BtBrr");
  QCOMPARE(Lst(e)->count(), 2);

  // A QPointer turns null when its object is deleted. QTRY_VERIFY keeps the event loop running
  // meanwhile, so a deletion that is put off until later is still seen, and `e` is not used after
  // it.
  QPointer<FTools> guard(e);
  click(e, "BtOk");
  QTRY_VERIFY(!guard);
  // The folder split off a typed path keeps its last separator, as in /opt/my tools/, and it has
  // replaced the "ignored" typed in the third field.
  const QByteArray folder = (sep + QStringLiteral("opt") + sep + QStringLiteral("my tools") + sep).toUtf8();
  QCOMPARE(ReadAll(toolsRel()), QByteArray("One again\r\none.exe\r\n\r\n\r\nThree, \"quoted\"\r\nrun.sh\r\n") +
                                    folder + "\r\na,b \r\n\r\n");
  // No language word and no Lng.txt: "Ok" refills the menu.
  QVERIFY(host_.tool(1)->isVisible());
  QCOMPARE(host_.tool(2)->text(), "Three, \"quoted\"");
  QVERIFY(!host_.tool(3)->isVisible());
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestFTools::okWithALanguageWordLeavesTheMenu() {
  // With a word on the command line "Ok" still writes the file but does not refill the menu, so
  // the entry stays hidden as init left it.
  program_.CommandLineWord = "cat";
  FTools* e = openEditor();
  type(e, 0, "New");
  type(e, 1, "new.exe");
  click(e, "OkEd");
  click(e, "BtOk");
  QCOMPARE(ReadAll(toolsRel()), QByteArray("New\r\nnew.exe\r\n\r\n\r\n\r\n"));
  QVERIFY(!host_.tool(1)->isVisible());
}

void TestFTools::escWritesNothingButKeepsTheTable() {
  FTools* e = openEditor();
  QCOMPARE(Lst(e)->count(), 0);
  type(e, 0, "Kept");
  // "<-" stores in the table of state_ at once; the file is written by "Ok" alone. That is why the
  // tool outlives the editor in memory but not on disk.
  click(e, "OkEd");
  QPointer<FTools> guard(e);
  click(e, "BtEsc");
  QTRY_VERIFY(!guard);
  QVERIFY(!QFile::exists(toolsRel()));
  QCOMPARE(state_.tools.ToolCount, 1);
  QCOMPARE(state_.tools.ToolTable[1].Title, "Kept");
  // The next opening reads the file again: the unsaved tool is gone.
  QCOMPARE(Lst(openEditor())->count(), 0);
}

void TestFTools::closingTheWindowIsEsc() {
  WriteAll(toolsRel(), ToolsFile(1));
  FTools* e = openEditor();
  click(e, "BtNou");
  type(e, 0, "x");
  // Adds a tool so that the file would differ if closing wrote it.
  click(e, "OkEd");
  QPointer<FTools> guard(e);
  e->close();
  QTRY_VERIFY(!guard);
  QCOMPARE(ReadAll(toolsRel()), ToolsFile(1));
}

void TestFTools::escapeKeyIsEsc() {
  WriteAll(toolsRel(), ToolsFile(1));
  FTools* e = openEditor();
  e->activateWindow();
  // Waits because focus and key handling depend on the window being active, and activation arrives
  // later through the event loop.
  QVERIFY(QTest::qWaitForWindowActive(e));
  click(e, "BtNou");
  type(e, 0, "x");
  click(e, "OkEd");
  QPointer<FTools> guard(e);
  Ed(e, 1)->setFocus();
  // Sent to an edit field, as when someone presses it while typing, so the key must get from the
  // field to the editor.
  QTest::keyClick(Ed(e, 1), Qt::Key_Escape);
  QTRY_VERIFY(!guard);
  QCOMPARE(ReadAll(toolsRel()), ToolsFile(1));
  QCOMPARE(state_.tools.ToolCount, 2);  // what "<-" stored stays in the table
}

void TestFTools::thirteenthToolIsRefused() {
  // Twelve is the size of the table, so the list opens full and one more tool has nowhere to go.
  WriteAll(toolsRel(), ToolsFile(12));
  FTools* e = openEditor();
  QCOMPARE(Lst(e)->count(), 12);
  click(e, "BtNou");
  type(e, 0, "Thirteen");
  type(e, 1, "13.exe");
  click(e, "OkEd");
  QCOMPARE(Lst(e)->count(), 12);
  QCOMPARE(dialogs_.Messages().size(), 1);
  // The message has to state the limit, and the typed tool stays in the fields, so the user can
  // delete another and try again.
  QVERIFY(dialogs_.Messages()[0].contains("12"));
  QCOMPARE(Ed(e, 0)->text(), "Thirteen");  // nothing typed is lost
  click(e, "BtOk");
  QCOMPARE(ReadAll(toolsRel()), ToolsFile(12));
}

// A tool with an empty title would end the list when Tools.rel is read
// again, taking every later tool with it: "<-" refuses it and stores nothing.
void TestFTools::emptyTitleIsRefused_data() {
  QTest::addColumn<int>("row");  // the line chosen first; -1: a new tool
  QTest::addColumn<QString>("file");
  QTest::newRow("new tool, all fields empty") << -1 << QString();
  QTest::newRow("new tool, only a file") << -1 << QStringLiteral("x.exe");
  QTest::newRow("first tool's title emptied") << 0 << QStringLiteral("t1.exe");
}

void TestFTools::emptyTitleIsRefused() {
  QFETCH(int, row);
  QFETCH(QString, file);
  WriteAll(toolsRel(), ToolsFile(3));
  FTools* e = openEditor();
  // For a new tool no line is clicked, and opening chooses none, so "<-" would add. With row 0 it
  // would change the first tool in place.
  if (row >= 0) clickLine(e, row);
  type(e, 0, QString());
  type(e, 1, file);
  click(e, "OkEd");
  QCOMPARE(dialogs_.Messages().size(), 1);
  QVERIFY2(dialogs_.Messages()[0].contains("title"), qPrintable(dialogs_.Messages()[0]));
  QCOMPARE(Lst(e)->count(), 3);
  QCOMPARE(state_.tools.ToolCount, 3);
  QCOMPARE(state_.tools.ToolTable[1].Title, "Tool 1");
  QCOMPARE(Ed(e, 1)->text(), file);  // nothing typed is lost

  QPointer<FTools> guard(e);
  click(e, "BtOk");
  QTRY_VERIFY(!guard);
  // The same bytes as before: the refused tool has left no trace, and the first one still has its
  // title.
  QCOMPARE(ReadAll(toolsRel()), ToolsFile(3));
  // Read back from disk. An empty title written for the first tool would have ended the list
  // there, so the third tool is the one to look for.
  QListWidget* reloaded = Lst(openEditor());
  QCOMPARE(reloaded->count(), 3);
  QCOMPARE(reloaded->item(2)->text(), "Tool 3");
}

// The list taking the focus must not choose its first tool: "<-" then adds.
void TestFTools::openingChoosesNoLine() {
  WriteAll(toolsRel(), ToolsFile(2));
  FTools* e = openEditor();
  e->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(e));
  Lst(e)->setFocus();
  QTRY_VERIFY(Lst(e)->hasFocus());
  QCOMPARE(Ed(e, 0)->text(), QString());
  type(e, 0, "Added");
  click(e, "OkEd");
  QCOMPARE(Lst(e)->count(), 3);
  // Had the focus chosen the first line, "<-" would have renamed this tool and the count would
  // have stayed at 2.
  QCOMPARE(state_.tools.ToolTable[1].Title, "Tool 1");
  // The keys choose a line.
  Lst(e)->setFocus();
  // Starts again from no line, so the first Down reaches "Tool 1" and the second "Tool 2".
  Lst(e)->setCurrentRow(-1);
  QTest::keyClick(Lst(e)->viewport(), Qt::Key_Down);
  QTest::keyClick(Lst(e)->viewport(), Qt::Key_Down);
  QTRY_COMPARE(Ed(e, 0)->text(), "Tool 2");
}

void TestFTools::enterMovesTheFocus() {
  FTools* e = openEditor();
  e->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(e));
  Ed(e, 0)->setFocus();
  // Return goes from field 0 to 1, 1 to 2 and 2 to 3; the last field leads to the "<-" button and
  // is tested below with the keypad's Enter.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(Ed(e, i), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), Ed(e, i + 1));
  }
  QTest::keyClicks(Ed(e, 3), "p");
  QTest::keyClick(Ed(e, 3), Qt::Key_Enter);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find<QPushButton>(e, "OkEd")));
  QCOMPARE(Lst(e)->count(), 0);  // moving to "<-" stores nothing
  QCOMPARE(Ed(e, 3)->text(), "p");
}

void TestFTools::browseSplitsThePathAndRestoresTheFolder() {
  WanderingDialogs wandering;
  const QChar sep = PathSeparator();
  const QString chosen = QStringList{"", "srv", "my tools", "go.sh"}.join(sep);
  // Scripted answers are queued here, and each click on BtCerc takes the next.
  wandering.file_answers << chosen;
  FTools* e = ShowToolsEditor(&host_, program_, state_, wandering);
  // Read before browsing, because the chooser moves the current directory to the root.
  const QString folder = CurrentDirectory();
  type(e, 2, "old");
  click(e, "BtCerc");
  QCOMPARE(Ed(e, 1)->text(), "go.sh");
  // Unlike a path typed into the field, a browsed one leaves its folder without a separator at the
  // end.
  const QString expected_folder = QStringList{"", "srv", "my tools"}.join(sep);
  QCOMPARE(Ed(e, 2)->text(), expected_folder);
  QCOMPARE(CurrentDirectory(), folder);
  QCOMPARE(wandering.asked.size(), 1);
  // The folder offered to the chooser as its start is the current directory, recorded in
  // default_answer.
  QCOMPARE(wandering.asked[0].default_answer, folder);
  wandering.file_answers << "bare.exe";
  click(e, "BtCerc");
  QCOMPARE(Ed(e, 1)->text(), "bare.exe");
  // A name without a folder must empty the work directory; keeping the previous one would pair
  // bare.exe with the folder of go.sh.
  QCOMPARE(Ed(e, 2)->text(), QString());
}

void TestFTools::browseCancelledChangesNothing() {
  FTools* e = openEditor();
  type(e, 1, "keep.exe");
  type(e, 2, "keep");
  // No answer was queued, and the scripted chooser then acts as if it had been cancelled.
  click(e, "BtCerc");
  QCOMPARE(Ed(e, 1)->text(), "keep.exe");
  QCOMPARE(Ed(e, 2)->text(), "keep");
}

void TestFTools::toolsRelThatCantBeWrittenKeepsTheEditorOpen() {
  // A directory of that name makes both opening for reading and opening for writing fail, without
  // depending on file permissions.
  QVERIFY(QDir().mkdir(toolsRel()));  // a folder where the file should be
  FTools* e = openEditor();
  QCOMPARE(dialogs_.Messages().size(), 1);  // it can't be read either
  QVERIFY(dialogs_.Messages()[0].contains("Tools.rel"));
  type(e, 0, "Unsaved");
  click(e, "OkEd");
  click(e, "BtOk");
  QCOMPARE(dialogs_.Messages().size(), 2);
  QVERIFY(dialogs_.Messages()[1].contains("can't be written"));
  // The failed write leaves the editor open with the tool still listed, so nothing entered is lost
  // and "Ok" can be tried again.
  QVERIFY(e->isVisible());
  QCOMPARE(Lst(e)->count(), 1);
  QCOMPARE(state_.tools.ToolTable[1].Title, "Unsaved");
}

void TestFTools::menuShowsThreeToolsAndHidesNine() {
  WriteAll(toolsRel(), ToolsFile(3));
  // A leftover from a longer list: filling with three tools must hide entry 5 as well as show 1 to
  // 3.
  host_.tool(5)->setText("old");
  host_.tool(5)->setVisible(true);
  FillToolsMenu(host_, state_, dialogs_);
  for (int i = 1; i <= kMaxTools; ++i) {
    QCOMPARE(host_.tool(i)->isVisible(), i <= 3);
    if (i <= 3) QCOMPARE(host_.tool(i)->text(), QStringLiteral("Tool %1").arg(i));
  }
  QVERIFY(dialogs_.asked.isEmpty());
  // A missing file leaves the menu as it was.
  QFile::remove(toolsRel());
  FillToolsMenu(host_, state_, dialogs_);
  QVERIFY(host_.tool(3)->isVisible());
  QVERIFY(dialogs_.asked.isEmpty());
}

void TestFTools::moreThanTwelveToolsIsSaidOnce() {
  WriteAll(toolsRel(), ToolsFile(14));
  FillToolsMenu(host_, state_, dialogs_);
  QVERIFY(host_.tool(12)->isVisible());
  QCOMPARE(host_.tool(12)->text(), "Tool 12");
  // The editor reads the same file next and must not repeat the message, so the count is still 1
  // at the end.
  QCOMPARE(dialogs_.Messages().size(), 1);
  FTools* e = openEditor();
  QCOMPARE(Lst(e)->count(), 12);
  QCOMPARE(dialogs_.Messages().size(), 1);
}

void TestFTools::windowWithoutToolEntriesSaysNoForm() {
  WriteAll(toolsRel(), ToolsFile(1));
  // A plain widget without any of the ITool entries, so there is a list to show but nowhere to put
  // it.
  QWidget bare;
  FillToolsMenu(bare, state_, dialogs_);
  QCOMPARE(dialogs_.Messages(), QStringList{"MOLVEK: No Form"});
}

// An installed program: the editor reads the default the program folder
// ships, saves into the user's folder, and the menu then reads that one.
void TestFTools::installedProgramKeepsTheListInTheUsersFolder() {
  const QString program = dir_->filePath("program");
  const QString user = dir_->filePath("config/molvek");
  // The user's folder is not made here, so saving has to create config/molvek itself.
  QVERIFY(QDir().mkpath(program));
  state_.folders = {false, program, user, dir_->filePath("run")};
  WriteAll(program + "/Tools.rel", ToolsFile(2));
  WriteAll(program + "/Lng.txt", "esp\r\n");
  // The lists differ in length, 2 tools against 5, so the count in the editor tells which file was
  // read.
  WriteAll(toolsRel(), ToolsFile(5));  // the current directory's, not looked at
  FTools* e = openEditor();
  QCOMPARE(Lst(e)->count(), 2);
  // Lng.txt comes from the program folder too: its "esp" gives 2.
  QCOMPARE(program_.LanguageIndex, 2);
  type(e, 0, "Mine");
  type(e, 1, "mine.exe");
  click(e, "OkEd");
  QPointer<FTools> guard(e);
  click(e, "BtOk");
  QTRY_VERIFY(!guard);
  QVERIFY(dialogs_.Messages().isEmpty());
  // chopped(2) takes the ending blank line off the two shipped tools, so the new tool's four lines
  // can follow before a new ending.
  QCOMPARE(ReadAll(user + "/Tools.rel"), ToolsFile(2).chopped(2) + "Mine\r\nmine.exe\r\n\r\n\r\n\r\n");
  QCOMPARE(ReadAll(program + "/Tools.rel"), ToolsFile(2));
  QCOMPARE(ReadAll(toolsRel()), ToolsFile(5));
  FillToolsMenu(host_, state_, dialogs_);
  QCOMPARE(host_.tool(3)->text(), "Mine");
  // Entry 3 is "Mine" and entry 4 stays hidden: the menu read the user's three tools, not the two
  // shipped ones or the five in the current directory.
  QVERIFY(!host_.tool(4)->isVisible());
}

QTEST_MAIN(TestFTools)
#include "tst_ftools.moc"
