// Drops on the real main window's panes, as synthesised drag events: files
// are appended to the pane they fall on as Open appends them, a folder is
// refused as a failed Open is, and text goes in at the drop point.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneEditor.h"

#include <Qsci/qsciscintillabase.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::Text;

namespace {

// The title expected where no file was opened: after a refused folder and after dropped text.
const QString kCaption = QStringLiteral("MOLVEK: Working with plain text");

// Opened without the Text flag, so "\r\n" reaches the disk as given. The file is closed on return,
// before a drop reads it. A failed check leaves only this helper; the calling test is marked
// failed but goes on.
void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

// Null if the pane's widget isn't a Scintilla editor; PointOf and Drop use the result unchecked,
// so they need a real editor pane.
QsciScintillaBase* EditorOf(Pane* pane) { return qobject_cast<QsciScintillaBase*>(pane->editorWidget()); }

// The viewport point inside the character at byte `position` of the pane.
QPoint PointOf(Pane* pane, int position) {
  QsciScintillaBase* editor = EditorOf(pane);
  const int x = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
  const int y = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
  // Scintilla gives the left top corner of the character. One pixel to the right is still nearest
  // to the gap before it, so a drop at position 1 of "abc" lands between "a" and "b".
  return {x + 1, y + 3};
}

// Drags `data` onto the pane's viewport at `point` and drops it there, as a
// drag from another program does: enter, move, drop.
void Drop(Pane* pane, QMimeData* data, QPoint point) {
  QWidget* viewport = EditorOf(pane)->viewport();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  // The events keep only a pointer to `data`. sendEvent delivers at once, so a QMimeData on the
  // caller's stack lives long enough.
  QDragEnterEvent enter(point, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(point, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(point, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  // Tells only that the editor took the event. A dropped folder has to pass here too; its refusal
  // shows in the message the test looks for.
  QVERIFY(drop.isAccepted());
}

void DropFiles(Pane* pane, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  // Aims at the very start of the text, so content that ends up at the end was appended and not
  // inserted at the drop point.
  Drop(pane, &data, PointOf(pane, 0));
}

}  // namespace

// Every test gets a new window, temporary folder, program state and dialog script from init(). The
// window is given dialogs_ and program_, so it is declared after them and goes first when the
// members are destroyed.
class TestDrop : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void droppedFilesAppendInOrder_data();
  void droppedFilesAppendInOrder();
  void droppedFolderSaysWhyAndChangesNothing();
  void droppedTextGoesInAtTheDropPoint_data();
  void droppedTextGoesInAtTheDropPoint();

 private:
  Pane* PaneNamed(const QString& name) const {
    // Any name other than "Text1" gives the second pane, so a misspelt row would not be noticed
    // here.
    return name == QLatin1String("Text1") ? window_->text1() : window_->text2();
  }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
  std::unique_ptr<QTemporaryDir> dir_;
};

void TestDrop::init() {
  // Replaced while no window exists, since cleanup() has already destroyed the last one.
  dialogs_ = molvek::testing::ScriptedDialogs();
  dir_ = std::make_unique<QTemporaryDir>();
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

void TestDrop::cleanup() {
  // The window goes before the folder that holds the files it opened.
  window_.reset();
  dir_.reset();
}

void TestDrop::droppedFilesAppendInOrder_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("other");
  QTest::newRow("text1") << "Text1"
                         << "Text2";
  QTest::newRow("text2") << "Text2"
                         << "Text1";
}

void TestDrop::droppedFilesAppendInOrder() {
  QFETCH(QString, target);
  QFETCH(QString, other);
  const QString first = dir_->filePath("first.txt");
  const QString second = dir_->filePath("second.txt");
  // Neither file ends in a line break, so the expected text shows one added after each: "x\r\n",
  // then "a\r\nb" + "\r\n", then "c" + "\r\n".
  Put(first, "a\r\nb");
  Put(second, "c");
  PaneNamed(target)->setText(u"x\r\n");
  PaneNamed(other)->setText(u"kept");
  DropFiles(PaneNamed(target), {first, second});
  // Polls with the event loop running, as the files need not be in the pane yet when the drop
  // event returns.
  QTRY_COMPARE(PaneNamed(target)->text(), Text(u"x\r\na\r\nb\r\nc\r\n"));
  QCOMPARE(PaneNamed(other)->text(), Text(u"kept"));
  // With several files dropped, the title names the last one.
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + second);
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestDrop::droppedFolderSaysWhyAndChangesNothing() {
  QVERIFY(QDir(dir_->path()).mkdir("folder"));
  const QString folder = dir_->filePath("folder");
  window_->text1()->setText(u"kept");
  DropFiles(window_->text1(), {folder});
  QTRY_COMPARE(dialogs_.Messages().size(), 1);
  // Compares only the start, up to the colon after the path; the reason behind it is left open.
  QVERIFY2(dialogs_.Messages()[0].startsWith("I can't open file: " + folder + ": "),
           qPrintable(dialogs_.Messages()[0]));
  QCOMPARE(window_->text1()->text(), Text(u"kept"));
  QCOMPARE(window_->windowTitle(), kCaption);
}

// A drop from another pane carries the exact text beside the plain one, and the exact one wins.
void TestDrop::droppedTextGoesInAtTheDropPoint_data() {
  QTest::addColumn<QString>("plain");
  QTest::addColumn<QString>("exact");
  QTest::addColumn<QString>("text1");
  QTest::newRow("plain_lone_cr") << QString("x\ry") << QString() << QString("ax\rybc\r\ndef");
  // In plain text a bare "\n" becomes "\r\n": "p\nq\n" goes in after "a" as "p\r\nq\r\n". The row
  // above shows that a lone "\r" stays.
  QTest::newRow("plain_line_breaks") << QString("p\nq\n") << QString() << QString("ap\r\nq\r\nbc\r\ndef");
  // The two forms differ in their line break, so the lone "\n" in the result proves that the exact
  // form was used.
  QTest::newRow("exact_lone_lf") << QString("p\r\nq") << QString("p\nq") << QString("ap\nqbc\r\ndef");
}

void TestDrop::droppedTextGoesInAtTheDropPoint() {
  QFETCH(QString, plain);
  QFETCH(QString, exact);
  QFETCH(QString, text1);
  Pane* pane = window_->text1();
  pane->setText(u"abc\r\ndef");
  QMimeData data;
  data.setText(plain);
  // Rows without an exact text offer the plain form alone, as a drag from another program would.
  if (!exact.isEmpty()) data.setData(molvek::PaneEditor::kExactTextMimeType, exact.toUtf8());
  Drop(pane, &data, PointOf(pane, 1));
  // Compared without waiting: unlike files, dropped text must be in the pane by the time the event
  // returns.
  QCOMPARE(molvek::ToQString(pane->text()), text1);
  QCOMPARE(window_->windowTitle(), kCaption);
}

QTEST_MAIN(TestDrop)
#include "tst_drop.moc"
