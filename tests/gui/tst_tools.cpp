// The main window's Tools and Info menus driven through the real window: the
// tools menu filled at start, the tools editor opened from "Edit Tools",
// tools started from the menu, Info, and the About box. The test folder
// stands in for the program's folder.
#include "platform/directory.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/FTools.h"
#include "workbench/forms/Fabout.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace molvek;

namespace {

// The marker keeps a file that can't be opened apart from an empty one, and shows up in the output
// of a failed comparison.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// True only if all bytes were taken. The file is opened without text mode, so CR LF pairs are
// written exactly as given.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Waits up to 250 times 20 ms, about 5 seconds, with events still being handled. Existence alone
// is not enough, because a shell redirection creates the file before anything is written to it.
// When time runs out an empty file still returns true, and the caller's comparison decides.
bool WaitForFile(const QString& path) {
  for (int i = 0; i < 250 && !(QFile::exists(path) && QFileInfo(path).size() > 0); ++i) QTest::qWait(20);
  return QFile::exists(path);
}

// Finds the first visible window of the type, or null. A closed window that still exists but is
// hidden counts as not open, which the tests use to wait for the editor to close.
template <typename T>
T* TopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
  }
  return nullptr;
}

}  // namespace

// init() prepares a folder with Tools.rel and Info.txt but no window. Each test calls
// startWindow() itself, so that it can first change files, PATH or program_. cleanup() puts back
// the current folder and PATH, which belong to the whole process.
class TestTools : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void menuShowsThreeToolsAndHidesNine();
  void editorAddsChangesDeletesAndOkWritesToolsRel();
  void escWritesNothing();
  void editorCaptions_data();
  void editorCaptions();
  void aboutCaptionFollowsTheFirstOpeningOfTheEditor();
  void toolStartsFromTheMenuInItsWorkDirectory();
  void failingToolShowsWhy();
  void documentToolOpensWithTheDesktopsOpener();
  void commandThatIsNotFoundShowsWhy();
  void infoOpensInfoTxtInTheTextEditor();
  void infoWithoutAnEditorSaysWhy();

 private:
  void startWindow();
  // Stops the run with the missing name instead of returning null, so callers can use the result
  // directly.
  QAction* Action(const QString& name) const {
    QAction* a = window_->findChild<QAction*>(name);
    if (!a) qFatal("no action %s", qPrintable(name));
    return a;
  }
  // Goes through the menu entry, so it also serves to call up an editor that is already open.
  FTools* openEditor() {
    Action("OpEdTools")->trigger();
    FTools* e = TopLevel<FTools>();
    if (!e) qFatal("the tools editor did not open");
    return e;
  }
  template <typename T>
  static T* In(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) qFatal("no control %s", qPrintable(name));
    return c;
  }
  // Fields 0 to 3 are title, file, work directory and parameters, the order of the lines in
  // Tools.rel. The old text is cleared first because keyClicks() types into what is there.
  static void type(QWidget* e, int field, const QString& text) {
    QLineEdit* ed = In<QLineEdit>(e, QStringLiteral("Ed(%1)").arg(field));
    ed->clear();
    QTest::keyClicks(ed, text);
  }
  static void click(QWidget* e, const char* name) {
    QTest::mouseClick(In<QPushButton>(e, QString::fromLatin1(name)), Qt::LeftButton);
  }
  // Rows count from 0. visualItemRect() gives viewport coordinates, so the click has to go to the
  // viewport.
  static void clickLine(QWidget* e, int row) {
    QListWidget* list = In<QListWidget>(e, "Lst");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  QString inFolder(const QString& name) const { return QDir(folder_).filePath(name); }
  // Four lines for each tool: title, file, work directory and parameters, where an unused one is
  // an empty line; one more empty line ends the file. "Mark" has a real work directory, "Gone" one
  // that does not exist, and "Notes" none.
  QByteArray initialTools() const {
    return "Mark\r\nmark.sh\r\n" + work_.toUtf8() +
           "\r\n\r\n"
           "Gone\r\nrun.exe\r\n" +
           inFolder("missing").toUtf8() +
           "\r\n-q\r\n"
           "Notes\r\nnotes.txt\r\n\r\n\r\n\r\n";
  }

  QString start_folder_;
  QByteArray saved_path_;
  std::unique_ptr<QTemporaryDir> dir_;
  QString folder_;
  QString work_;
  // The window works on these two objects during the test, so they are declared before it and
  // outlive it.
  testing::ScriptedDialogs dialogs_;
  ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestTools::init() {
  start_folder_ = QDir::currentPath();
  saved_path_ = qgetenv("PATH");
  dir_ = std::make_unique<QTemporaryDir>();
  // Resolves symbolic links in the temporary path, since the tests compare it with the current
  // directory and with the output of pwd.
  folder_ = QDir(dir_->path()).canonicalPath();
  // The blank in the name makes the tool tests cover work directories with blanks.
  work_ = inFolder("work dir");
  QVERIFY(QDir().mkpath(work_));
  QVERIFY(WriteAll(inFolder("Tools.rel"), initialTools()));
  QVERIFY(WriteAll(inFolder("Info.txt"), "About MOLVEK\r\n"));
  program_ = ProgramState();
  dialogs_ = testing::ScriptedDialogs();
}

// The window reads Tools.rel from the folder it starts in, then makes the
// program's folder current; the test folder takes that place afterwards.
void TestTools::startWindow() {
  QVERIFY(QDir::setCurrent(folder_));
  window_ = std::make_unique<FFrm>(dialogs_, program_);
  QVERIFY(QDir::setCurrent(folder_));
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestTools::cleanup() {
  // topLevelWidgets() returns a list of its own, so deleting widgets does not disturb the loop. It
  // includes hidden windows, so a closed editor or About box that still exists goes too.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<FTools*>(w) || qobject_cast<Fabout*>(w)) delete w;
  }
  window_.reset();
  qputenv("PATH", saved_path_);
  // The process has to leave the test folder before dir_ removes it.
  QDir::setCurrent(start_folder_);
  dir_.reset();
}

void TestTools::menuShowsThreeToolsAndHidesNine() {
  startWindow();
  QCOMPARE(window_->findChild<QMenu*>("Tools")->title(), "&Tools");
  const QStringList titles{"Mark", "Gone", "Notes"};
  // The entries are numbered from 1 and the titles from 0. All twelve entries exist, and the
  // unused ones are only hidden.
  for (int i = 1; i <= 12; ++i) {
    QAction* tool = Action(QStringLiteral("ITool(%1)").arg(i));
    QCOMPARE(tool->isVisible(), i <= 3);
    if (i <= 3) QCOMPARE(tool->text(), titles[i - 1]);
  }
  QVERIFY(Action("OpEdTools")->isVisible());
  QVERIFY(dialogs_.asked.isEmpty());
}

void TestTools::editorAddsChangesDeletesAndOkWritesToolsRel() {
  startWindow();
  FTools* e = openEditor();
  QCOMPARE(In<QListWidget>(e, "Lst")->count(), 3);
  QCOMPARE(openEditor(), e);  // an open editor is only brought forward

  // BtNou begins a new tool and OkEd puts it in the list behind "Notes". Field 2 is left alone and
  // becomes the empty work directory line in the file.
  click(e, "BtNou");
  type(e, 0, "Fourth");
  type(e, 1, "four.exe");
  type(e, 3, "-4");
  click(e, "OkEd");
  // Row 2 is "Notes". Only the title is typed again, so the file name must survive the change.
  clickLine(e, 2);
  type(e, 0, "Notes, changed");
  click(e, "OkEd");
  // Row 1 is "Gone". Of the four tools Mark, Notes, changed and Fourth remain, so the count is 3
  // again.
  clickLine(e, 1);
  click(e, "BtBrr");
  QCOMPARE(In<QListWidget>(e, "Lst")->count(), 3);
  click(e, "BtOk");
  // The closing is polled for, since the window need not be gone when the click returns.
  QTRY_VERIFY(!TopLevel<FTools>());

  QCOMPARE(ReadAll(inFolder("Tools.rel")), "Mark\r\nmark.sh\r\n" + work_.toUtf8() +
                                               "\r\n\r\nNotes, changed\r\nnotes.txt\r\n\r\n\r\n"
                                               "Fourth\r\nfour.exe\r\n\r\n-4\r\n\r\n");
  // No word and no Lng.txt: the menu follows the saved list.
  QCOMPARE(Action("ITool(2)")->text(), "Notes, changed");
  QCOMPARE(Action("ITool(3)")->text(), "Fourth");
  QVERIFY(!Action("ITool(4)")->isVisible());
}

void TestTools::escWritesNothing() {
  startWindow();
  FTools* e = openEditor();
  click(e, "BtNou");
  type(e, 0, "Unsaved");
  // OkEd changes only the editor's list; the file must stay untouched until BtOk.
  click(e, "OkEd");
  click(e, "BtEsc");
  QTRY_VERIFY(!TopLevel<FTools>());
  QCOMPARE(ReadAll(inFolder("Tools.rel")), initialTools());
  QVERIFY(!Action("ITool(4)")->isVisible());
}

void TestTools::editorCaptions_data() {
  // The captions are listed as the test reads them: window title, list label, group title, then
  // the labels Et(0) to Et(3).
  QTest::addColumn<QString>("word");
  QTest::addColumn<QStringList>("captions");
  QTest::newRow("Catalan") << "cat"
                           << QStringList{u"Edició eines"_qs,     "Eines",         "Eina", u"Títol"_qs, "Fitxer",
                                          "Directori de treball", u"Paràmetres"_qs};
  QTest::newRow("Spanish")
      << "esp" << QStringList{u"Edición utilidades"_qs, "Utilidades",    "Utilidad", u"Título"_qs, "Fichero",
                              "Directorio de trabajo",  u"Parámetros"_qs};
}

void TestTools::editorCaptions() {
  QFETCH(QString, word);
  QFETCH(QStringList, captions);
  startWindow();
  // Set after the window has started, which shows that the editor picks its language when it is
  // opened.
  program_.CommandLineWord = word;
  FTools* e = openEditor();
  // The extra parentheses keep the commas of the list from splitting the macro's arguments.
  QCOMPARE((QStringList{e->windowTitle(), In<QLabel>(e, "EtTools")->text(), In<QGroupBox>(e, "Ped")->title(),
                        In<QLabel>(e, "Et(0)")->text(), In<QLabel>(e, "Et(1)")->text(),
                        In<QLabel>(e, "Et(2)")->text(), In<QLabel>(e, "Et(3)")->text()}),
           captions);
}

// The word is known from the start, yet the About box is English until the tools editor has been
// opened once. After that the same box object carries the Catalan title.
void TestTools::aboutCaptionFollowsTheFirstOpeningOfTheEditor() {
  program_.CommandLineWord = "cat";
  startWindow();
  Action("OpQuant")->trigger();
  Fabout* box = TopLevel<Fabout>();
  QVERIFY(box);
  QCOMPARE(box->windowTitle(), "About tst_tools V1.5");
  QCOMPARE(In<QLabel>(box, "Descr")->text(), "Tools for the management of plain text");
  FTools* e = openEditor();
  click(e, "BtEsc");
  QTRY_VERIFY(!TopLevel<FTools>());
  Action("OpQuant")->trigger();
  QCOMPARE(TopLevel<Fabout>(), box);
  QCOMPARE(box->windowTitle(), "Quant a tst_tools V1.5");
}

void TestTools::toolStartsFromTheMenuInItsWorkDirectory() {
  // The script writes mark.txt under a relative name, so the file appears in work_ only if the
  // tool was started there, and its content names that directory.
  QVERIFY(WriteAll(work_ + "/mark.sh", "#!/bin/sh\npwd > mark.txt\n"));
  QFile(work_ + "/mark.sh").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  startWindow();
  Action("ITool(1)")->trigger();
  QVERIFY(WaitForFile(work_ + "/mark.txt"));
  QCOMPARE(ReadAll(work_ + "/mark.txt"), work_.toUtf8() + "\n");
  // The tool gets its own work directory; the program's current folder must not move with it.
  QCOMPARE(CurrentDirectory(), folder_);
  QVERIFY(dialogs_.asked.isEmpty());
}

void TestTools::failingToolShowsWhy() {
  startWindow();
  // "Gone" has a work directory that was never created. The message must name both the tool and
  // that path.
  Action("ITool(2)")->trigger();
  QCOMPARE(dialogs_.Messages().size(), 1);
  QVERIFY(dialogs_.Messages()[0].contains("\"Gone\" could not be started"));
  QVERIFY(dialogs_.Messages()[0].contains("missing"));
  QCOMPARE(CurrentDirectory(), folder_);
}

// "Notes" is notes.txt in the current folder: a document, which /bin/sh
// can't run.
void TestTools::documentToolOpensWithTheDesktopsOpener() {
  QTemporaryDir bin;
  QVERIFY(WriteAll(bin.filePath("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened.txt\"\n"));
  QFile(bin.filePath("xdg-open")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // PATH holds only this folder, so no opener installed on the machine can be started. cleanup()
  // restores it.
  qputenv("PATH", bin.path().toUtf8());
  QVERIFY(WriteAll(inFolder("notes.txt"), "notes\r\n"));
  startWindow();
  Action("ITool(3)")->trigger();
  QVERIFY(WaitForFile(bin.filePath("opened.txt")));
  // The menu entry holds just "notes.txt", but the opener has to receive the full path.
  QCOMPARE(ReadAll(bin.filePath("opened.txt")), inFolder("notes.txt").toUtf8());
  QVERIFY(dialogs_.asked.isEmpty());
  QCOMPARE(CurrentDirectory(), folder_);
}

// Without notes.txt, "Notes" is a command the shell doesn't find.
void TestTools::commandThatIsNotFoundShowsWhy() {
  startWindow();
  Action("ITool(3)")->trigger();
  QCOMPARE(dialogs_.Messages().size(), 1);
  QVERIFY2(dialogs_.Messages()[0].contains("\"Notes\" could not be started"), qPrintable(dialogs_.Messages()[0]));
  // 127 is the shell's exit status for a command it can't find.
  QVERIFY2(dialogs_.Messages()[0].contains("127"), qPrintable(dialogs_.Messages()[0]));
  QCOMPARE(CurrentDirectory(), folder_);
}

void TestTools::infoOpensInfoTxtInTheTextEditor() {
  QTemporaryDir bin;
  QVERIFY(WriteAll(bin.filePath("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened.txt\"\n"));
  QFile(bin.filePath("xdg-open")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("PATH", bin.path().toUtf8());
  startWindow();
  Action("OpInfo")->trigger();
  QVERIFY(WaitForFile(bin.filePath("opened.txt")));
  QCOMPARE(ReadAll(bin.filePath("opened.txt")), inFolder("Info.txt").toUtf8());
  QVERIFY(dialogs_.asked.isEmpty());
}

void TestTools::infoWithoutAnEditorSaysWhy() {
  // PATH points to a folder that was never created, so no program can be found there to open
  // Info.txt.
  qputenv("PATH", inFolder("no-programs-here").toUtf8());
  startWindow();
  Action("OpInfo")->trigger();
  QCOMPARE(dialogs_.Messages().size(), 1);
  QVERIFY(dialogs_.Messages()[0].contains("Info.txt"));
}

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
