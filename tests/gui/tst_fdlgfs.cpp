// The file dialog driven for real: its lists clicked, its images clicked and
// hovered, keys typed; message boxes go to the scripted dialog service.
#include "tests/gui/support/ScriptedDialogs.h"
#include "workbench/forms/FDlgFs.h"
#include "workbench/forms/FolderList.h"
#include "workbench/forms/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using molvek::FDlgFs;
using molvek::FileDialogMode;
using molvek::FolderList;
using molvek::PictureButton;
using molvek::testing::ScriptedDialogs;

namespace {

// A folder tree:  A/{one.txt two.rtf three.doc}  A/B/{in_b.txt}  A/B/D  A/C  A/Empty
// and a program folder that holds a file (so it is never empty).
struct Tree {
  // Both folders vanish with the Tree, so tests declare it before the dialog, which is then
  // destroyed first.
  QTemporaryDir root;
  QTemporaryDir program;
  // Full paths with forward slashes, compared as they are with the texts the dialog shows.
  QString A, B, C, D, Empty;
  Tree() {
    A = root.filePath("A");
    B = A + "/B";
    C = A + "/C";
    D = B + "/D";
    Empty = A + "/Empty";
    // mkpath makes missing parents too, so the order of the folders doesn't matter.
    for (const QString& f : {A, B, C, D, Empty}) QDir().mkpath(f);
    for (const QString& f :
         {A + "/one.txt", A + "/two.rtf", A + "/three.doc", B + "/in_b.txt", program.filePath("MOLVEK")}) {
      QFile file(f);
      file.open(QIODevice::WriteOnly);
      file.write("x");
    }
  }
};

// Both the type and the object name must match. A missing control ends the whole test program, so
// callers never get null.
template <typename T>
T* Child(QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(QString::fromLatin1(name));
  if (!child) qFatal("no control %s", name);
  return child;
}

FolderList* Dirs(FDlgFs* d) { return Child<FolderList>(d, "LDirs"); }
QListWidget* Files(FDlgFs* d) { return Child<QListWidget>(d, "LFtxs(0)"); }
QLineEdit* FileBox(FDlgFs* d) { return Child<QLineEdit>(d, "IdFtx"); }
// By their use in the tests, 0 is Back, 1 opens the selected folder and 2 makes a new one.
PictureButton* Image(FDlgFs* d, int i) {
  return Child<PictureButton>(d, QStringLiteral("Bt(%1)").arg(i).toLatin1());
}

// Looks for the full path stored with each entry, not for the text shown. The wanted path is
// brought to the same form first, so "/x/A/" finds "/x/A". Null when the folder isn't listed.
QListWidgetItem* FolderEntry(FDlgFs* d, const QString& folder) {
  const QString wanted = QDir::toNativeSeparators(QDir::cleanPath(folder));
  for (int i = 0; i < Dirs(d)->count(); ++i) {
    if (Dirs(d)->item(i)->data(Qt::UserRole).toString() == wanted) return Dirs(d)->item(i);
  }
  return nullptr;
}

// Gives false when the folder isn't listed and clicks nothing; tests wrap the call in QVERIFY so
// that they stop there.
bool ClickFolder(FDlgFs* d, const QString& folder) {
  QListWidgetItem* item = FolderEntry(d, folder);
  if (!item) return false;
  // An entry scrolled out of view has its rectangle outside the viewport, and the click would miss
  // it.
  Dirs(d)->scrollToItem(item);
  QTest::mouseClick(Dirs(d)->viewport(), Qt::LeftButton, {}, Dirs(d)->visualItemRect(item).center());
  return true;
}

// Matches the whole name and gives null when it isn't listed, as happens to files the filter
// hides.
QListWidgetItem* FileEntry(FDlgFs* d, const QString& name) {
  const auto found = Files(d)->findItems(name, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}

void ClickFile(FDlgFs* d, const QString& name) {
  QListWidgetItem* item = FileEntry(d, name);
  // On failure this returns only from ClickFile; the steps that called it go on with no file
  // clicked.
  QVERIFY2(item, qPrintable(name));
  QTest::mouseClick(Files(d)->viewport(), Qt::LeftButton, {}, Files(d)->visualItemRect(item).center());
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
QStringList FileNames(FDlgFs* d) {
  QStringList names;
  for (int i = 0; i < Files(d)->count(); ++i) names << Files(d)->item(i)->text();
  return names;
}

// Opens the dialog with ChooseFile and runs `steps` while it is shown; a
// dialog the steps leave open is cancelled, so a failing test can't hang.
QString Choose(FDlgFs& dialog, FileDialogMode mode, const QString& start,
               const std::function<void(FDlgFs*)>& steps) {
  // Queued before ChooseFile, which blocks; the timer fires inside the dialog's own event loop.
  // The references it captures stay valid because ChooseFile returns only afterwards.
  QTimer::singleShot(0, &dialog, [&] {
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A failed check inside `steps` returns from `steps` alone, so control still reaches the
    // reject() below.
    steps(&dialog);
    // Skipped when the steps have already closed the dialog, so the answer they chose is what
    // ChooseFile returns.
    if (dialog.isVisible()) dialog.reject();
  });
  return dialog.ChooseFile(mode, start);
}

}  // namespace

// There are no shared members: each test builds its own Tree, dialog script and dialog. What must
// be seen while the dialog is up is checked inside the steps given to Choose, and the answer after
// it returns.
class TestFDlgFs : public QObject {
  Q_OBJECT

 private slots:
  void okRightAwayGivesTheStartFolder();
  void modeNamesTheOkButton_data();
  void modeNamesTheOkButton();
  void controlsAndTexts();
  void folderThenFileThenTyping();
  void cancelAndCloseGiveNothing_data();
  void cancelAndCloseGiveNothing();
  void doubleClickOnAFileIsOk();
  void fileBeforeAnySelectionIsInTheProgramFolder();
  void backThroughABCD();
  void sameFolderTwiceIsStoredTwice();
  void filterWithTwoPatterns();
  void newFolder();
  void newFolderRefusesWhatIsNoFolderName_data();
  void newFolderRefusesWhatIsNoFolderName();
  void deleteEmptyAndFullFolders();
  void vanishedFolderIsReported();
  void openFolderWithoutDirshow();
  void openFolderStartsDirshowWithOneArgument();
  void hintsFollowThePointer();
};

void TestFDlgFs::okRightAwayGivesTheStartFolder() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  const QString got = Choose(dialog, FileDialogMode::kOpen, tree.A,
                             [](FDlgFs* d) { QTest::mouseClick(Child<QPushButton>(d, "BtOk"), Qt::LeftButton); });
  QCOMPARE(got, tree.A);
  // Nothing was asked or reported through the dialog service on the way.
  QVERIFY(dialogs.asked.isEmpty());
}

void TestFDlgFs::modeNamesTheOkButton_data() {
  QTest::addColumn<FileDialogMode>("mode");
  QTest::addColumn<QString>("caption");
  QTest::newRow("open") << FileDialogMode::kOpen << "Open";
  QTest::newRow("save") << FileDialogMode::kSave << "Save";
}

void TestFDlgFs::modeNamesTheOkButton() {
  QFETCH(FileDialogMode, mode);
  QFETCH(QString, caption);
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  QString seen;
  // The steps only read the button, so Choose cancels the dialog and its answer is dropped.
  Choose(dialog, mode, tree.A, [&](FDlgFs* d) { seen = Child<QPushButton>(d, "BtOk")->text(); });
  QCOMPARE(seen, caption);
}

void TestFDlgFs::controlsAndTexts() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    QCOMPARE(d->windowTitle(), QString("Files"));
    QCOMPARE(Child<QLabel>(d, "EtDsk")->text(), QString("Disk"));
    QCOMPARE(Child<QLabel>(d, "Label3")->text(), QString("i.e:  *.txt;*.rtf;*.doc"));
    QVERIFY(Child<QLabel>(d, "Label3")->font().italic());
    QCOMPARE(Child<QLabel>(d, "Label2")->text(), QString("Files"));
    QCOMPARE(Child<QLabel>(d, "Label1")->text(), QString("File"));
    QCOMPARE(Child<QPushButton>(d, "BtSurt")->text(), QString("Cancel"));
    QCOMPARE(Child<QComboBox>(d, "LFlts")->currentText(), QString("*.*"));
    // Expects a file system with a single root, so these tests fit Unix-like systems and not drive
    // letters.
    QCOMPARE(Child<QComboBox>(d, "LDisks")->itemText(0), QString("/"));
    // Back stays hidden until a folder has been clicked; backThroughABCD shows it appearing.
    QVERIFY(!Image(d, 0)->isVisible());
    QVERIFY(Image(d, 1)->isVisible());
    QVERIFY(Image(d, 2)->isVisible());
    QVERIFY(!Child<QLineEdit>(d, "IdNova")->isVisible());
    QVERIFY(Child<QLabel>(d, "EtExpl")->text().isEmpty());
    QCOMPARE(FileBox(d)->text(), tree.A);
    QCOMPARE(Dirs(d)->path(), tree.A);
    // Opened on A, the list holds the folders above it, up to the root, as well as those inside
    // it.
    QVERIFY(FolderEntry(d, tree.B) && FolderEntry(d, tree.Empty) && FolderEntry(d, "/"));
    // Sorted by name: the files were created in the order one, two, three.
    QCOMPARE(FileNames(d), QStringList({"one.txt", "three.doc", "two.rtf"}));
  });
}

void TestFDlgFs::folderThenFileThenTyping() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  const QString got = Choose(dialog, FileDialogMode::kOpen, tree.root.path(), [&](FDlgFs* d) {
    QVERIFY(ClickFolder(d, tree.A));
    // A folder click writes the folder's path in the box; the file click below then puts "/" and
    // the name after it.
    QCOMPARE(FileBox(d)->text(), tree.A);
    ClickFile(d, "two.rtf");
    QCOMPARE(FileBox(d)->text(), tree.A + "/two.rtf");
    FileBox(d)->selectAll();
    QTest::keyClicks(FileBox(d), "typed name.txt");
    QTest::mouseClick(Child<QPushButton>(d, "BtOk"), Qt::LeftButton);
  });
  // Typed text comes back as it stands, with no folder put before it, although A is still
  // selected.
  QCOMPARE(got, QString("typed name.txt"));
}

void TestFDlgFs::cancelAndCloseGiveNothing_data() {
  QTest::addColumn<bool>("close_window");
  QTest::newRow("cancel") << false;
  QTest::newRow("close") << true;
}

void TestFDlgFs::cancelAndCloseGiveNothing() {
  QFETCH(bool, close_window);
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  const QString got = Choose(dialog, FileDialogMode::kOpen, tree.root.path(), [&](FDlgFs* d) {
    QVERIFY(ClickFolder(d, tree.A));
    ClickFile(d, "one.txt");
    // Makes sure there is a text to throw away, so that the empty answer really comes from the
    // cancel.
    QVERIFY(!FileBox(d)->text().isEmpty());
    if (close_window) {
      d->close();
    } else {
      QTest::mouseClick(Child<QPushButton>(d, "BtSurt"), Qt::LeftButton);
    }
    // The dialog must have closed by itself. Otherwise Choose would reject it, and the answer
    // would be empty for the wrong reason.
    QVERIFY(!d->isVisible());
  });
  QCOMPARE(got, QString());
}

void TestFDlgFs::doubleClickOnAFileIsOk() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  const QString got = Choose(dialog, FileDialogMode::kSave, tree.root.path(), [&](FDlgFs* d) {
    QVERIFY(ClickFolder(d, tree.A));
    QListWidgetItem* item = FileEntry(d, "three.doc");
    QVERIFY(item);
    // A double click arrives as a click and then the second press.
    const QPoint at = Files(d)->visualItemRect(item).center();
    QTest::mouseClick(Files(d)->viewport(), Qt::LeftButton, {}, at);
    // The double click alone ends the dialog with the file as its answer; BtOk is never pressed.
    QTest::mouseDClick(Files(d)->viewport(), Qt::LeftButton, {}, at);
  });
  QCOMPARE(got, tree.A + "/three.doc");
}

// The dialog's folder starts as the program's folder, which is the start
// folder whenever the workbench opens it.
void TestFDlgFs::fileBeforeAnySelectionIsInTheProgramFolder() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  const QString got = Choose(dialog, FileDialogMode::kOpen, tree.program.path(), [&](FDlgFs* d) {
    // The start folder has to be the program folder in this test, because no folder is clicked
    // first and the path is built from the dialog's own folder.
    ClickFile(d, "MOLVEK");
    QTest::mouseClick(Child<QPushButton>(d, "BtOk"), Qt::LeftButton);
  });
  QCOMPARE(got, tree.program.path() + "/MOLVEK");
}

void TestFDlgFs::backThroughABCD() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  const QString got = Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    PictureButton* back = Image(d, 0);
    // The start folder A is the first entry stored; the clicks on B and C add the second and
    // third.
    QVERIFY(ClickFolder(d, tree.B));
    QVERIFY(back->isVisible());
    // C stands beside B, not under it, so it must still be listed after the click on B.
    QVERIFY(ClickFolder(d, tree.C));
    QCOMPARE(FileBox(d)->text(), tree.C);
    // Back goes to B, and moves only the folder list.
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(Dirs(d)->path(), tree.B);
    QCOMPARE(FileBox(d)->text(), tree.C);
    QCOMPARE(FileNames(d), QStringList());  // still C's files
    // D, under B, is stored at position 4.
    QVERIFY(ClickFolder(d, tree.D));
    QCOMPARE(FileBox(d)->text(), tree.D);
    QStringList walked;
    // The entries are now A, B, C, D. The earlier Back to B didn't drop C, so three steps from D
    // give C, B and A.
    for (int i = 0; i < 3; ++i) {
      QTest::mouseClick(back, Qt::LeftButton);
      walked << Dirs(d)->path();
    }
    QCOMPARE(walked, QStringList({tree.C, tree.B, tree.A}));
    QVERIFY(back->isVisible());  // stays after reaching the first entry
    // No entry is left before A, so this click moves nothing and only hides the button.
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(!back->isVisible());
    QCOMPARE(Dirs(d)->path(), tree.A);
    QCOMPARE(FileBox(d)->text(), tree.D);
    // The folder list stands at A while the box still holds D. The answer follows the box.
    QTest::mouseClick(Child<QPushButton>(d, "BtOk"), Qt::LeftButton);
  });
  QCOMPARE(got, tree.D);
}

void TestFDlgFs::sameFolderTwiceIsStoredTwice() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    // After both clicks the entries are A, C, C, so it takes two steps back to reach A.
    QVERIFY(ClickFolder(d, tree.C));
    QVERIFY(ClickFolder(d, tree.C));
    QTest::mouseClick(Image(d, 0), Qt::LeftButton);
    QCOMPARE(Dirs(d)->path(), tree.C);  // the first Back lands on C itself
    QTest::mouseClick(Image(d, 0), Qt::LeftButton);
    QCOMPARE(Dirs(d)->path(), tree.A);
  });
}

void TestFDlgFs::filterWithTwoPatterns() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    // The filter combo is editable, and its list of files follows each change of the text with no
    // Enter needed.
    QLineEdit* filter = Child<QComboBox>(d, "LFlts")->lineEdit();
    filter->selectAll();
    QTest::keyClicks(filter, "*.txt;*.rtf");
    QCOMPARE(FileNames(d), QStringList({"one.txt", "two.rtf"}));
    filter->setText("*.txt;*.[r");  // half typed: the list refuses it
    // The whole filter is refused, not just its broken half: "*.txt" alone would leave only
    // one.txt.
    QCOMPARE(FileNames(d), QStringList({"one.txt", "two.rtf"}));
    filter->setText("*.doc");
    // A refused pattern does no lasting harm; the next valid one is applied as usual.
    QCOMPARE(FileNames(d), QStringList({"three.doc"}));
  });
}

void TestFDlgFs::newFolder() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    QLineEdit* name = Child<QLineEdit>(d, "IdNova");
    QVERIFY(ClickFolder(d, tree.A));  // the folder it is made in
    QTest::mouseClick(Image(d, 2), Qt::LeftButton);
    QVERIFY(name->isVisible());
    QTest::keyClicks(name, "Nova carpeta");
    // Return is sent here and Enter, the keypad key, further down; both must create the folder.
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(QFileInfo(tree.A + "/Nova carpeta").isDir());
    // The new folder must be in the list at once, without the dialog being opened again.
    QVERIFY(FolderEntry(d, tree.A + "/Nova carpeta"));
    QVERIFY(!name->isVisible());
    // The box keeps its text; the same name again fails with the system's reason.
    QTest::mouseClick(Image(d, 2), Qt::LeftButton);
    QCOMPARE(name->text(), QString("Nova carpeta"));
    QTest::keyClick(name, Qt::Key_Enter);
    // This single message belongs to the second attempt, so the first one succeeded without any.
    QCOMPARE(dialogs.Messages().size(), 1);
    QCOMPARE(dialogs.asked.last().caption, QString("I can't create folder"));
    QVERIFY(dialogs.asked.last().prompt.contains(tree.A + "/Nova carpeta"));
    QVERIFY(dialogs.asked.last().prompt.contains("exists"));
    QVERIFY(name->isVisible());
    // A QDialog takes an Escape that nobody handles as a cancel, so the name box has to use up the
    // key itself.
    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(!name->isVisible());
    QVERIFY(d->isVisible());  // Escape hid the box, not the dialog
  });
}

void TestFDlgFs::newFolderRefusesWhatIsNoFolderName_data() {
  QTest::addColumn<QString>("typed");
  QTest::newRow("empty") << QString();
  QTest::newRow("dot") << QStringLiteral(".");
  QTest::newRow("two dots") << QStringLiteral("..");
  // B exists, so a plain mkdir of this path would succeed; it has to be refused for its slash. The
  // same goes for the next row and the parent of A.
  QTest::newRow("into a subfolder") << QStringLiteral("B/new");
  QTest::newRow("into the parent") << QStringLiteral("../new");
}

void TestFDlgFs::newFolderRefusesWhatIsNoFolderName() {
  QFETCH(QString, typed);
  Tree tree;
  // Lists only the top of the tree, where "../new" would appear. A folder made inside B wouldn't
  // show here and is looked for by its path.
  const QStringList before = QDir(tree.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    QLineEdit* name = Child<QLineEdit>(d, "IdNova");
    // Selects A as the folder to work in; until a folder is clicked, the dialog's own folder is
    // the program folder.
    QVERIFY(ClickFolder(d, tree.A));
    QTest::mouseClick(Image(d, 2), Qt::LeftButton);
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(dialogs.Messages().size(), 1);
    QCOMPARE(dialogs.asked.last().caption, QString("I can't create folder"));
    QVERIFY2(dialogs.asked.last().prompt.contains("not a folder name"), qPrintable(dialogs.asked.last().prompt));
    // "." and ".." do exist as folders, so the refusal must come from the name check and not from
    // a failed mkdir.
    QVERIFY(!dialogs.asked.last().prompt.contains("exists"));
    QVERIFY(name->isVisible());  // to mend the name, or Escape
    // Hides the name box only; the dialog stays open and Choose cancels it.
    QTest::keyClick(name, Qt::Key_Escape);
  });
  QVERIFY(!QFileInfo::exists(tree.B + "/new"));
  QVERIFY(!QFileInfo::exists(tree.root.filePath("new")));
  QCOMPARE(QDir(tree.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestFDlgFs::deleteEmptyAndFullFolders() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    // Before any selection the dialog's folder is the program's own.
    QTest::keyClick(Dirs(d), Qt::Key_Delete);
    // The folder named is that of the program although the list shows A: showing a folder doesn't
    // select it.
    QCOMPARE(dialogs.Messages(),
             QStringList({"I can't supress " + tree.program.path() + ": There are files into it"}));
    QVERIFY(QFileInfo(tree.program.path()).isDir());

    QVERIFY(ClickFolder(d, tree.Empty));
    QTest::keyClick(Dirs(d), Qt::Key_Delete);
    QVERIFY(!QFileInfo::exists(tree.Empty));
    QVERIFY(!FolderEntry(d, tree.Empty));
    // Still the one message from before: an empty folder is deleted without a word.
    QCOMPARE(dialogs.Messages().size(), 1);

    QVERIFY(ClickFolder(d, tree.B));
    QTest::keyClick(Dirs(d), Qt::Key_Delete);
    QCOMPARE(dialogs.Messages().last(), "I can't supress " + tree.B + ": There are files into it");
    // The refusal must leave the content alone, not delete part of it before giving up.
    QVERIFY(QFileInfo(tree.B + "/in_b.txt").isFile());
    QVERIFY(FolderEntry(d, tree.B));
  });
}

void TestFDlgFs::vanishedFolderIsReported() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    // Removed after the dialog has read its list, so the entry is out of date but can still be
    // clicked.
    QVERIFY(QDir().rmdir(tree.Empty));
    QVERIFY(ClickFolder(d, tree.Empty));
    QCOMPARE(dialogs.Messages(), QStringList({"Carpeta inexistent: " + tree.Empty}));
    QTRY_VERIFY(!FolderEntry(d, tree.Empty));  // the list is read again
    // The click on the missing folder leaves the box at the start folder, so OK would not return a
    // path that is gone.
    QCOMPARE(FileBox(d)->text(), tree.A);
  });
}

void TestFDlgFs::openFolderWithoutDirshow() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  // Tree puts no Dirshow in the program folder, so the click can only lead to the message.
  Choose(dialog, FileDialogMode::kOpen, tree.A,
         [&](FDlgFs* d) { QTest::mouseClick(Image(d, 1), Qt::LeftButton); });
  QCOMPARE(dialogs.Messages(),
           QStringList({"I can't open folder: " + tree.program.path() + "/Dirshow not found"}));
}

void TestFDlgFs::openFolderStartsDirshowWithOneArgument() {
  Tree tree;
  // Blanks and both kinds of quotes would be split or altered if the path went through a shell
  // command line; passed as an argument, it must arrive whole.
  const QString odd = tree.A + "/with blanks 'and' \"quotes\"";
  QVERIFY(QDir().mkdir(odd));
  // A stand-in Dirshow that records how many arguments it got, and the first.
  const QString record = tree.program.filePath("arguments");
  {
    QFile script(tree.program.filePath("Dirshow"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes the count and the first argument to a ".tmp" file and then renames it. The record
    // thus appears complete, and the wait below can't see it half written.
    script.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record + ".tmp' && mv '" + record + ".tmp' '" +
                  record + "'\n")
                     .toUtf8());
    // Closed before it is started: the text must be on disk, and Linux refuses to run a file that
    // is open for writing.
    script.close();
    // The shell needs to read the script as well as have the right to run it.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    QVERIFY(ClickFolder(d, odd));
    QTest::mouseClick(Image(d, 1), Qt::LeftButton);
  });
  QVERIFY(dialogs.asked.isEmpty());
  // The started program runs on its own and may finish after the dialog has closed, so its record
  // is waited for.
  QTRY_VERIFY(QFileInfo::exists(record));
  QFile got(record);
  QVERIFY(got.open(QIODevice::ReadOnly));
  // "1" on the first line shows that the path came as one argument; the second line shows it
  // unchanged, quotes included.
  QCOMPARE(QString::fromUtf8(got.readAll()), "1\n" + odd + "\n");
}

void TestFDlgFs::hintsFollowThePointer() {
  Tree tree;
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, tree.program.path());
  Choose(dialog, FileDialogMode::kOpen, tree.A, [&](FDlgFs* d) {
    QLabel* hint = Child<QLabel>(d, "EtExpl");
    // In the order of the image numbers, so texts[i] belongs to Image(d, i).
    const QStringList texts = {"Anterior", "Obrir carpeta seleccionada", "Carpeta nova"};
    QVERIFY(ClickFolder(d, tree.B));  // so that Back is shown
    // Each step moves straight from one image to another, so the old hint and border must give way
    // without the pointer crossing the background.
    for (int i : {1, 2, 0}) {
      QTest::mouseMove(Image(d, i), QPoint(10, 10));
      QTRY_COMPARE(hint->text(), texts[i]);
      // The hint stands under or over its image, with the same left edge, so it moves along with
      // the pointer.
      QCOMPARE(hint->x(), Image(d, i)->x());
      // Checks all three images each time: the hovered one has a border and the other two have
      // lost theirs.
      for (int j = 0; j < 3; ++j) QCOMPARE(Image(d, j)->hasBorder(), i == j);
    }
    // The dialog's own background clears them.
    const QPoint background(d->width() - 2, 2);
    // childAt gives null when no control covers the point, so the move below really reaches the
    // dialog itself.
    QVERIFY(!d->childAt(background));
    QTest::mouseMove(d, background);
    QTRY_VERIFY(hint->text().isEmpty());
    for (int j = 0; j < 3; ++j) QVERIFY(!Image(d, j)->hasBorder());
  });
}

QTEST_MAIN(TestFDlgFs)
#include "tst_fdlgfs.moc"
