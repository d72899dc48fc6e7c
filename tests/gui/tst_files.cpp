// The File menu of the real main window, with the dialog service scripted:
// New, Open, Save text 2, Save text 1, the caption, failures with nothing
// lost, the progress dialog's Cancel; and the real file dialog behind the
// real dialog service.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "tests/gui/support/window_helpers.h"
#include "tests/platform/scratch_mounts.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/text_files.h"
#include "workbench/forms/FDlgFs.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/QtDialogs.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/lines.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using molvek::FFrm;
using molvek::FileDialogMode;
using molvek::Text;
using molvek::testing::AskedBox;
using molvek::testing::ScratchMount;

namespace {

// The caption the window has when it names no opened file. Tests compare with it to show that a
// cancelled or failed Open, or a Save, left the caption alone, and that New put it back.
const QString kCaption = QStringLiteral("MOLVEK: Working with plain text");

// A file that can't be opened gives a marker text, not empty bytes, so a missing file can't pass
// for the 0-byte file that saving an empty pane must give.
QByteArray Contents(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "(unreadable)";
  return f.readAll();
}

// Creates the file or empties an existing one. The bytes are on the file when this returns,
// because QFile closes in its destructor. A failed check here ends this helper, not the test that
// called it; the test is still marked as failed.
void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

// Presses Cancel on the progress dialog as soon as it is there.
void CancelProgressWhenShown() {
  // A zero timer fires once control is back in an event loop, so this has to be armed before the
  // menu entry is triggered; the click then comes while the work is waiting.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(w);
      // The dialog can exist before it is shown, so a hidden one is passed over and looked for
      // again on the next round.
      if (progress && progress->objectName() == QLatin1String("WorkProgress") && progress->isVisible()) {
        progress->findChild<QPushButton*>()->click();
        return;
      }
    }
    // Arms a new timer and returns, so the rounds don't nest on the stack. There is no limit on
    // rounds: the search goes on until a visible progress dialog turns up.
    CancelProgressWhenShown();
  });
}

}  // namespace

// Each test writes a file, fills the panes, queues the dialog's answers and triggers a menu entry,
// then compares panes, caption, messages and the bytes on disk. The window, program state,
// scripted dialogs and folder are made anew for each run, so no test depends on another.
class TestFiles : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void openAppendsAndSetsTheCaption();
  void openTwiceAppendsTwice();
  // Qt Test calls a slot ending in _data before the test it is named after, then runs that test
  // once for each row, with init and cleanup around each run.
  void openDecodesTheFile_data();
  void openDecodesTheFile();
  void cancelChangesNothing_data();
  void cancelChangesNothing();
  void failedOpenSaysWhyAndKeepsTheCaption_data();
  void failedOpenSaysWhyAndKeepsTheCaption();
  void saveWritesThePane_data();
  void saveWritesThePane();
  void failedSaveKeepsTheOldFile_data();
  void failedSaveKeepsTheOldFile();
  void saveJustPastTheRoomKeepsTheOldFile_data();
  void saveJustPastTheRoomKeepsTheOldFile();
  void newEmptiesBothPanes();
  void bigOpenShowsProgressAndCancelKeepsEverything();
  void bigOpenIntoEmptyText1_data();
  void bigOpenIntoEmptyText1();
  void bigSaveCancelledKeepsTheOldFile();
  void theDialogServiceShowsTheFileDialog();
  void openUnixTextEndsLinesAtLf_data();
  void openUnixTextEndsLinesAtLf();
  void saveAsUnixTextWritesLf_data();
  void saveAsUnixTextWritesLf();
  void unixTextRoundTripsByteForByte();
  void openNotesUnixTextAndWindows1252_data();
  void openNotesUnixTextAndWindows1252();

 private:
  // The index picks the File menu entry: 0 New, 1 Open, 2 Save text 2, 3 Save text 1, 4 Open Unix
  // text, 5 and 6 save Text2 and Text1 as Unix text. An index with no action gives null, which the
  // callers don't check for.
  QAction* Entry(int index) const { return window_->findChild<QAction*>(QStringLiteral("OpFtx(%1)").arg(index)); }
  Text Text1() const { return window_->text1()->text(); }
  Text Text2() const { return window_->text2()->text(); }
  QString label(const char* name) const { return window_->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
  QStringList messages() const { return dialogs_.Messages(); }

  // Stands in for the user: file_answers holds the paths to choose, in order, and with none left
  // the dialog counts as cancelled. What was asked is kept in `asked` for the checks.
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  // Declared after dialogs_ and program_, which it is built with, so that it is also destroyed
  // before them.
  std::unique_ptr<FFrm> window_;
  std::unique_ptr<QTemporaryDir> dir_;
};

// Dialogs and state are replaced while no window exists, since cleanup has already destroyed the
// last one; the new window is then built on the fresh objects.
void TestFiles::init() {
  dialogs_ = molvek::testing::ScriptedDialogs();
  dir_ = std::make_unique<QTemporaryDir>();
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

// The window goes first, while the folder its files came from still exists; destroying the
// QTemporaryDir deletes that folder with its contents.
void TestFiles::cleanup() {
  window_.reset();
  dir_.reset();
}

void TestFiles::openAppendsAndSetsTheCaption() {
  const QString path = dir_->filePath("a.txt");
  Put(path, "a\r\nb");
  window_->text1()->setText(u"x\r\n");
  dialogs_.file_answers = {path};
  Entry(1)->trigger();
  // The file's last line has no break and gets CR LF. The counters below follow from this text: 3
  // units of "x" and its break plus 6 from the file make 9, in 3 lines.
  QCOMPARE(Text1(), Text(u"x\r\na\r\nb\r\n"));
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + path);
  QCOMPARE(label("EtL"), QString("L =  9"));
  QCOMPARE(label("EtNL"), QString("NL =  3"));
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].kind, AskedBox::Kind::kFile);
  QCOMPARE(dialogs_.asked[0].mode, FileDialogMode::kOpen);
  // The dialog is offered the program folder as its starting point.
  QCOMPARE(dialogs_.asked[0].default_answer, window_->state().ProgramFolder);
  QVERIFY(Text2().empty());
}

void TestFiles::openTwiceAppendsTwice() {
  const QString path = dir_->filePath("twice.txt");
  Put(path, "l1\rl2\n");
  dialogs_.file_answers = {path, path};
  Entry(1)->trigger();
  Entry(1)->trigger();
  // Plain Open ends a line at a lone CR but keeps a lone LF as part of the line. So "l1\rl2\n"
  // becomes the lines "l1" and "l2\n", each given CR LF, and the second Open adds the same two
  // lines again.
  QCOMPARE(Text1(), Text(u"l1\r\nl2\n\r\nl1\r\nl2\n\r\n"));
}

void TestFiles::openDecodesTheFile_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("text1");
  QTest::newRow("utf8") << QByteArray("caf\xC3\xA9\r\n") << QString::fromUtf8("caf\u00e9\r\n");
  // E9 followed by a space is not valid UTF-8, so the whole file is read as Windows-1252, where E9
  // is the accented e and 80 the euro sign.
  QTest::newRow("windows_1252") << QByteArray("caf\xE9 \x80") << QString::fromUtf8("caf\u00e9 \u20ac\r\n");
  // C3 opens a two-byte UTF-8 character, but 28 can't continue one. The file falls back to
  // Windows-1252 and gives two characters.
  QTest::newRow("invalid_utf8") << QByteArray("\xC3\x28") << QString::fromUtf8("\u00c3(\r\n");
  QTest::newRow("lone_cr_lf") << QByteArray("a\rb\nc") << QString("a\r\nb\nc\r\n");
  // An empty file has no lines, so no CR LF is added; the caption still changes to its path.
  QTest::newRow("empty_file") << QByteArray() << QString();
}

void TestFiles::openDecodesTheFile() {
  QFETCH(QByteArray, file);
  QFETCH(QString, text1);
  const QString path = dir_->filePath("d.txt");
  Put(path, file);
  dialogs_.file_answers = {path};
  Entry(1)->trigger();
  QCOMPARE(molvek::ToQString(Text1()), text1);
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + path);
}

void TestFiles::cancelChangesNothing_data() {
  QTest::addColumn<int>("entry");
  QTest::newRow("open") << 1;
  QTest::newRow("save_text_2") << 2;
  QTest::newRow("save_text_1") << 3;
}

void TestFiles::cancelChangesNothing() {
  QFETCH(int, entry);
  window_->text1()->setText(u"one");
  window_->text2()->setText(u"two");
  // Hidden files are listed too, so that a file created in spite of the cancel would show in the
  // comparison below.
  const QStringList before = QDir(window_->state().ProgramFolder).entryList(QDir::Files | QDir::Hidden);
  Entry(entry)->trigger();  // no answer scripted: the dialog was cancelled
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].mode, entry == 1 ? FileDialogMode::kOpen : FileDialogMode::kSave);
  QCOMPARE(Text1(), Text(u"one"));
  QCOMPARE(Text2(), Text(u"two"));
  QCOMPARE(window_->windowTitle(), kCaption);
  QCOMPARE(QDir(window_->state().ProgramFolder).entryList(QDir::Files | QDir::Hidden), before);
}

void TestFiles::failedOpenSaysWhyAndKeepsTheCaption_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing") << "missing.txt"
                           << "No such file";
  QTest::newRow("folder") << "folder"
                          << "folder";
}

void TestFiles::failedOpenSaysWhyAndKeepsTheCaption() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  // Made for both rows, though only the "folder" row tries to open it; "missing.txt" is left
  // uncreated.
  QVERIFY(QDir(dir_->path()).mkdir("folder"));
  const QString path = dir_->filePath(name);
  window_->text1()->setText(u"kept");
  dialogs_.file_answers = {path};
  Entry(1)->trigger();
  QCOMPARE(messages().size(), 1);
  QVERIFY2(messages()[0].startsWith("I can't open file: " + path + ": "), qPrintable(messages()[0]));
  QVERIFY2(messages()[0].contains(reason), qPrintable(messages()[0]));
  // The pane was filled before the attempt, so this shows that a failed Open neither clears nor
  // adds to it.
  QCOMPARE(Text1(), Text(u"kept"));
  QCOMPARE(window_->windowTitle(), kCaption);
}

void TestFiles::saveWritesThePane_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<QString>("pane");
  QTest::addColumn<QByteArray>("file");
  // Saving completes the last line with CR LF but doesn't double one that is there: "x" becomes 3
  // bytes, while "a\r\n\r\n" keeps its single empty line. An empty pane has no line to complete
  // and gives 0 bytes.
  QTest::newRow("text2_x_gets_crlf") << 2 << "x" << QByteArray("x\r\n");
  QTest::newRow("text1_empty_line_survives") << 3 << "a\r\n\r\n" << QByteArray("a\r\n\r\n");
  QTest::newRow("text2_empty_gives_0_bytes") << 2 << "" << QByteArray();
  // Unlike plain Open, Save leaves a lone CR as it is, so the pane's text reaches the file
  // unchanged but for the final break.
  QTest::newRow("text1_lone_cr_lf_kept") << 3 << "a\rb\nc" << QByteArray("a\rb\nc\r\n");
  QTest::newRow("text2_utf8") << 2 << QString::fromUtf8("caf\u00e9") << QByteArray("caf\xC3\xA9\r\n");
}

void TestFiles::saveWritesThePane() {
  QFETCH(int, entry);
  QFETCH(QString, pane);
  QFETCH(QByteArray, file);
  const QString path = dir_->filePath("saved.txt");
  Put(path, QByteArray(10000, 'o'));  // replaced, with no trace left
  // The pane that is saved holds `pane`; the other holds something else.
  (entry == 2 ? window_->text2() : window_->text1())->setText(molvek::ToText(pane));
  (entry == 2 ? window_->text1() : window_->text2())->setText(u"the other pane");
  dialogs_.file_answers = {path};
  Entry(entry)->trigger();
  QCOMPARE(dialogs_.asked[0].mode, FileDialogMode::kSave);
  QVERIFY(messages().isEmpty());
  QCOMPARE(Contents(path), file);
  // Saving doesn't put the saved file's name in the caption.
  QCOMPARE(window_->windowTitle(), kCaption);
}

void TestFiles::failedSaveKeepsTheOldFile_data() {
  QTest::addColumn<QString>("trouble");
  QTest::addColumn<QString>("reason");
  QTest::newRow("onto_a_folder") << "folder"
                                 << "folder";
  QTest::newRow("read_only_place") << "read_only"
                                   << "read-only";
  QTest::newRow("full_disk") << "full"
                             << "space";
}

void TestFiles::failedSaveKeepsTheOldFile() {
  QFETCH(QString, trouble);
  QFETCH(QString, reason);
  const QByteArray old_bytes("old\r\nfile\r\n");
  // Holds the mount until the test returns, since `path` lies on it in two of the three cases and
  // is still read after the save.
  std::unique_ptr<ScratchMount> mount;
  QString path = dir_->filePath("old.txt");
  Text pane = u"new text";
  if (trouble == "folder") {
    // A folder takes the name the save is to write to, so there are no old bytes to compare in
    // this case.
    QVERIFY(QDir(dir_->path()).mkdir("old.txt"));
  } else if (trouble == "read_only") {
    // Written through the ordinary folder before the read-only view of it is made, because the
    // view would refuse it.
    Put(path, old_bytes);
    mount = ScratchMount::ReadOnlyView(dir_->path());
    // Where such a mount can't be made, the row is skipped with the reason instead of failing.
    if (!mount->Ok()) QSKIP(mount->Error().c_str());
    path = mount->FilePath("old.txt");
  } else {
    mount = ScratchMount::Tmpfs(64 << 10);
    if (!mount->Ok()) QSKIP(mount->Error().c_str());
    path = mount->FilePath("old.txt");
    Put(path, old_bytes);
    // 1 << 20 is 1048576 characters of one byte each in UTF-8, sixteen times the 64 << 10 = 65536
    // asked for the mount. The old file was written first, while there was room.
    pane = Text(1 << 20, u'n');
  }
  window_->text2()->setText(pane);
  dialogs_.file_answers = {path};
  Entry(2)->trigger();
  QCOMPARE(messages().size(), 1);
  QVERIFY2(messages()[0].startsWith("I can't save file: " + path + ": "), qPrintable(messages()[0]));
  QVERIFY2(messages()[0].contains(reason, Qt::CaseInsensitive), qPrintable(messages()[0]));
  if (trouble == "folder") {
    QVERIFY(QFileInfo(path).isDir());
  } else {
    QCOMPARE(Contents(path), old_bytes);
    // The old file is alone in its folder, so the failed save left no partial or temporary file
    // behind, not even a hidden one.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
  }
  QCOMPARE(Text2(), pane);
}

// A text a little bigger than the room left on the disk: the last bytes are
// the ones that don't fit, and the save still fails as a whole.
void TestFiles::saveJustPastTheRoomKeepsTheOldFile_data() {
  // How many bytes the saved file, with its final CR LF, exceeds the free room by.
  QTest::addColumn<qint64>("overflow");
  QTest::newRow("by_1_byte") << qint64{1};
  QTest::newRow("by_100") << qint64{100};
  QTest::newRow("by_16_KB_less_1") << qint64{(16 << 10) - 1};
}

void TestFiles::saveJustPastTheRoomKeepsTheOldFile() {
  QFETCH(qint64, overflow);
  const QByteArray old_bytes("old\r\nfile\r\n");
  const std::unique_ptr<ScratchMount> mount = ScratchMount::Tmpfs(1 << 20);
  if (!mount->Ok()) QSKIP(mount->Error().c_str());
  const QString path = mount->FilePath("old.txt");
  Put(path, old_bytes);
  // Measured after the old file is written, so the space that file takes is already left out of
  // it.
  const qint64 room = QStorageInfo(mount->Path()).bytesAvailable();
  QVERIFY(room > 0);
  // Save adds the CR LF of the last line.
  const Text pane(static_cast<std::size_t>(room + overflow - 2), u'n');
  // Each 'n' is one byte, so the file needs room + overflow bytes. With 1000000 free and an
  // overflow of 1, the pane has 999999 characters and the file would have 1000001 bytes.
  window_->text2()->setText(pane);
  dialogs_.file_answers = {path};
  Entry(2)->trigger();
  QCOMPARE(messages().size(), 1);
  QVERIFY2(messages()[0].startsWith("I can't save file: " + path + ": "), qPrintable(messages()[0]));
  QVERIFY2(messages()[0].contains("space", Qt::CaseInsensitive), qPrintable(messages()[0]));
  QCOMPARE(Contents(path), old_bytes);
  QCOMPARE(QDir(mount->Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
  QCOMPARE(Text2(), pane);
}

void TestFiles::newEmptiesBothPanes() {
  const QString path = dir_->filePath("n.txt");
  Put(path, "n");
  dialogs_.file_answers = {path};
  // Opening a file first gives New something to undo: without it the caption would equal kCaption
  // from the start and the check below would prove nothing.
  Entry(1)->trigger();
  window_->text2()->setText(u"result");
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + path);
  Entry(0)->trigger();
  QVERIFY(Text1().empty());
  QVERIFY(Text2().empty());
  QCOMPARE(window_->windowTitle(), kCaption);
  QCOMPARE(label("EtL"), QString("L =  0"));
  QCOMPARE(dialogs_.asked.size(), 1);  // nothing asked by New
}

void TestFiles::bigOpenShowsProgressAndCancelKeepsEverything() {
  const QString path = dir_->filePath("big.txt");
  QByteArray big;
  // Grows line by line to at least 6 << 20 = 6291456 bytes. The text is plain ASCII and ends with
  // CR LF, which the length check at the end relies on.
  for (int i = 0; big.size() < (6 << 20); ++i) big += "line " + QByteArray::number(i) + "\r\n";
  Put(path, big);
  window_->text1()->setText(u"before");
  // One answer for the cancelled Open and one for the second, which must find the same path.
  dialogs_.file_answers = {path, path};
  // Holds the worker back before Open starts, so the work can't finish ahead of the click on
  // Cancel.
  molvek::testing::HoldWork(*window_);
  CancelProgressWhenShown();
  Entry(1)->trigger();
  QVERIFY(molvek::testing::WaitForWork(*window_));
  QCOMPARE(Text1(), Text(u"before"));
  QCOMPARE(window_->windowTitle(), kCaption);
  QVERIFY(messages().isEmpty());
  // Not cancelled, the same file goes in whole.
  molvek::testing::RunnerOf(*window_)->setWorkerGate({});
  // The empty gate set just before lets the worker run, so this Open completes.
  Entry(1)->trigger();
  QVERIFY(molvek::testing::WaitForWork(*window_));
  // "before" is 6 units and has no line break; the file follows it directly. Each byte of the file
  // is one unit and its last line is already ended, so nothing else is added.
  QCOMPARE(window_->text1()->length(), 6 + big.size());
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + path);
}

void TestFiles::bigOpenIntoEmptyText1_data() {
  QTest::addColumn<QByteArray>("bytes");
  QByteArray utf8;
  for (int i = 0; utf8.size() < (5 << 20); ++i) {
    // Four lines in five hold a two-byte character and a lone LF, which stays in the line. Every
    // fifth holds a lone CR, which plain Open turns into a line end.
    utf8 += "line " + QByteArray::number(i) + (i % 5 ? " caf\xC3\xA9\n LF\r\n" : " lone CR\r next\r\n");
  }
  QByteArray cp1252 = utf8;
  // The accented e becomes the single byte E9 before an LF, which is not valid UTF-8, so the whole
  // file has to be decoded the other way.
  cp1252.replace("\xC3\xA9", "\xE9");
  QTest::newRow("utf8 without a final break") << utf8 + "last";
  QTest::newRow("utf8 ending in a lone CR") << utf8 + "last\r";
  // EF BF BF is the well-formed UTF-8 for U+FFFF, so this row covers a valid but unusual
  // character, at the end of a text with no final break.
  QTest::newRow("utf8 with a noncharacter") << utf8 + "\xEF\xBF\xBF";
  QTest::newRow("windows-1252") << cp1252;
}

// Into an empty Text1 a big file goes in by the fastest way there is: the
// text and the counters are still those of its lines, each with CR LF.
void TestFiles::bigOpenIntoEmptyText1() {
  QFETCH(QByteArray, bytes);
  const QString path = dir_->filePath("big.txt");
  Put(path, bytes);
  QString reason;
  // The expected result comes by another route: the file is read here directly and set into a
  // second window's pane with setText, and the two windows must then agree on text and counters.
  const std::optional<Text> lines = molvek::ReadTextFile(path, &reason);
  QVERIFY(lines);
  // The second window gets a program state of its own, so that filling it can't affect the window
  // under test.
  molvek::ProgramState expected_program;
  FFrm expected(dialogs_, expected_program);
  expected.text1()->setText(*lines);
  dialogs_.file_answers = {path};
  Entry(1)->trigger();
  QVERIFY(molvek::testing::WaitForWork(*window_));
  QVERIFY(Text1() == expected.text1()->text());
  // The pane's own line count is checked against a count made from the decoded text, not just
  // against the other window.
  QCOMPARE(window_->text1()->lineCount(), molvek::CountLines(*lines));
  QCOMPARE(label("EtL"), expected.findChild<QLabel*>("EtL")->text());
  QCOMPARE(label("EtNL"), expected.findChild<QLabel*>("EtNL")->text());
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + path);
  QVERIFY(messages().isEmpty());
}

void TestFiles::bigSaveCancelledKeepsTheOldFile() {
  const QString path = dir_->filePath("big_out.txt");
  Put(path, "old");
  // 6 << 20 characters, so that the save is long enough to run on the worker with the progress
  // dialog.
  window_->text1()->setText(Text(6 << 20, u'b'));
  dialogs_.file_answers = {path};
  molvek::testing::HoldWork(*window_);
  CancelProgressWhenShown();
  Entry(3)->trigger();
  QVERIFY(molvek::testing::WaitForWork(*window_));
  QVERIFY(messages().isEmpty());
  QCOMPARE(Contents(path), QByteArray("old"));
  // Besides the old bytes being intact, nothing else may be left in the folder by the cancelled
  // save.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"big_out.txt"});
}

// QtDialogs::ChooseFile is the workbench's own dialog: OK right away gives
// the start folder.
void TestFiles::theDialogServiceShowsTheFileDialog() {
  molvek::QtDialogs real;
  bool seen = false;
  // ChooseFile doesn't return until its modal dialog closes, so the click has to be queued before
  // the call and runs inside the dialog's event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<molvek::FDlgFs*>(QApplication::activeModalWidget());
    // A failed check returns from this lambda, not from the test, which is why `seen` is set after
    // it and checked at the end.
    QVERIFY(dialog);
    seen = true;
    // The button's text shows that the save mode reached the dialog.
    QCOMPARE(dialog->findChild<QPushButton*>("BtOk")->text(), QString("Save"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("BtOk"), Qt::LeftButton);
  });
  QCOMPARE(real.ChooseFile(window_.get(), FileDialogMode::kSave, dir_->path()), dir_->path());
  QVERIFY(seen);
}

void TestFiles::openUnixTextEndsLinesAtLf_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("text1");
  // Opening as Unix text ends a line at LF or CR LF, and the pane gets CR LF for either. The x
  // line was in the pane before, to show that the file is appended.
  QTest::newRow("lf_file") << QByteArray("a\nb\n") << QString("x\r\na\r\nb\r\n");
  QTest::newRow("no_final_break") << QByteArray("a\nb") << QString("x\r\na\r\nb\r\n");
  QTest::newRow("crlf_file") << QByteArray("a\r\nb\r\n") << QString("x\r\na\r\nb\r\n");
  // A lone CR is kept inside its line here, the reverse of plain Open: "a\r\nb\nc\rd" gives three
  // lines, the last being "c\rd".
  QTest::newRow("mixed_lone_cr_kept") << QByteArray("a\r\nb\nc\rd") << QString("x\r\na\r\nb\r\nc\rd\r\n");
  QTest::newRow("windows_1252") << QByteArray("caf\xE9\n") << QString::fromUtf8("x\r\ncaf\u00e9\r\n");
  QTest::newRow("empty_file") << QByteArray() << QString("x\r\n");
}

void TestFiles::openUnixTextEndsLinesAtLf() {
  QFETCH(QByteArray, file);
  QFETCH(QString, text1);
  const QString path = dir_->filePath("unix.txt");
  Put(path, file);
  window_->text1()->setText(u"x\r\n");
  dialogs_.file_answers = {path};
  Entry(4)->trigger();
  QCOMPARE(dialogs_.asked[0].mode, FileDialogMode::kOpen);
  QCOMPARE(molvek::ToQString(Text1()), text1);
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + path);
  QVERIFY(Text2().empty());
}

void TestFiles::saveAsUnixTextWritesLf_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<QString>("pane");
  QTest::addColumn<QByteArray>("file");
  // Each CR LF of the pane is written as LF, and a last line without a break gets an LF.
  QTest::newRow("text2_crlf_lines") << 5 << "a\r\nb\r\n" << QByteArray("a\nb\n");
  QTest::newRow("text1_no_final_break") << 6 << "a\r\nb" << QByteArray("a\nb\n");
  // Lone CR and LF inside a line are written as they are, so the LF after b and the one that ends
  // the line look alike in the file.
  QTest::newRow("text1_lone_cr_lf_kept") << 6 << "a\rb\nc\r\n" << QByteArray("a\rb\nc\n");
  QTest::newRow("text2_empty_gives_0_bytes") << 5 << "" << QByteArray();
  QTest::newRow("text2_utf8") << 5 << QString::fromUtf8("caf\u00e9") << QByteArray("caf\xC3\xA9\n");
}

void TestFiles::saveAsUnixTextWritesLf() {
  QFETCH(int, entry);
  QFETCH(QString, pane);
  QFETCH(QByteArray, file);
  const QString path = dir_->filePath("saved.txt");
  // Longer than any of the expected files, so old bytes left at the end would show in the
  // comparison.
  Put(path, QByteArray(10000, 'o'));
  (entry == 5 ? window_->text2() : window_->text1())->setText(molvek::ToText(pane));
  (entry == 5 ? window_->text1() : window_->text2())->setText(u"the other pane");
  dialogs_.file_answers = {path};
  Entry(entry)->trigger();
  QCOMPARE(dialogs_.asked[0].mode, FileDialogMode::kSave);
  QVERIFY(messages().isEmpty());
  QCOMPARE(Contents(path), file);
}

// An LF file opened as Unix text and saved as Unix text comes back unchanged.
void TestFiles::unixTextRoundTripsByteForByte() {
  // Covers an empty line, a two-byte character and a lone CR. In the pane it becomes "one", an
  // empty line and "two é\rstill two", each ended by CR LF; saving turns those three breaks back
  // into LF.
  const QByteArray file("one\n\ntwo \xC3\xA9\rstill two\n");
  const QString in = dir_->filePath("in.txt");
  const QString out = dir_->filePath("out.txt");
  Put(in, file);
  // The first path answers the Open, the second the Save. Text1 starts empty, so what is saved is
  // just the opened file.
  dialogs_.file_answers = {in, out};
  Entry(4)->trigger();
  Entry(6)->trigger();
  QVERIFY(messages().isEmpty());
  QCOMPARE(Contents(out), file);
}

void TestFiles::openNotesUnixTextAndWindows1252_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<bool>("notes_unix");
  QTest::addColumn<bool>("notes_1252");
  // Two lone LFs against one CR LF bring the hint about Unix text; in the next row one lone LF
  // against two CR LFs doesn't.
  QTest::newRow("open_lf_file") << 1 << QByteArray("a\nb\nc\r\n") << true << false;
  QTest::newRow("open_crlf_file") << 1 << QByteArray("a\r\nb\nc\r\n") << false << false;
  QTest::newRow("open_1252_stray_byte") << 1 << QByteArray("a\r\nb\xE9\r\n") << false << true;
  // One file can bring both notes.
  QTest::newRow("open_1252_lf_file") << 1 << QByteArray("a\nb\xE9\n") << true << true;
  // The hint names the entry already in use here, so it isn't expected; the Windows-1252 note of
  // the next row still is.
  QTest::newRow("open_unix_lf_file") << 4 << QByteArray("a\nb\n") << false << false;
  QTest::newRow("open_unix_1252") << 4 << QByteArray("a\nb\xE9\n") << false << true;
}

void TestFiles::openNotesUnixTextAndWindows1252() {
  QFETCH(int, entry);
  QFETCH(QByteArray, file);
  QFETCH(bool, notes_unix);
  QFETCH(bool, notes_1252);
  const QString path = dir_->filePath("n.txt");
  Put(path, file);
  auto* status = window_->findChild<QLabel*>(QStringLiteral("LDescr"));
  // A known text in the status label, so that "no note" can be told from a note with other words.
  status->setText(QStringLiteral("before"));
  dialogs_.file_answers = {path};
  Entry(entry)->trigger();
  const QString note = status->text();
  QCOMPARE(note.contains(QStringLiteral("\"Open Unix text\"")), notes_unix);
  QCOMPARE(note.contains(QStringLiteral("Windows-1252")), notes_1252);
  // Holds both ways: the label keeps its text when neither note is due and changes when at least
  // one is.
  QCOMPARE(note == QStringLiteral("before"), !notes_unix && !notes_1252);
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
