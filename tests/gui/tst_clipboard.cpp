// The clipboard between the panes and other programs, and the keys of the
// File menu and of redo, all through real key events in the main window.
#include "platform/line_end.h"
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "tests/gui/support/window_helpers.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneEditor.h"
#include "workbench/text/lines.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::PaneEditor;
using molvek::ToQString;
using molvek::ToText;

namespace {

// CR and LF shown, so that a failure tells them apart.
QString Visible(QString text) { return text.replace('\r', "\\r").replace('\n', "\\n"); }

// A text written with LF line ends, as the plain text of this system.
QString WithSystemLineEnds(QString lf_text) {
  return lf_text.replace('\n', ToQString(molvek::Text(molvek::PlatformLineEnd())));
}

}  // namespace

class TestClipboard : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void copyGivesSystemLinesAndTheExactText_data();
  void copyGivesSystemLinesAndTheExactText();
  void pasteBetweenPanesIsExact();
  void pasteFromAnotherProgram_data();
  void pasteFromAnotherProgram();
  void theExactTextWinsOverPlainText();
  void ctrlNIsNew();
  void ctrlOIsOpen();
  void ctrlQIsExit();
  void ctrlShiftZRedoesAsCtrlY();
  void noTwoEntriesShareAKey();

 private:
  [[nodiscard]] QWidget* editor(Pane* pane) const { return pane->editorWidget(); }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestClipboard::init() {
  dialogs_ = {};
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_, molvek::testing::Shown::kActive);
  QVERIFY(window_);
  QApplication::clipboard()->clear();
}

void TestClipboard::cleanup() {
  window_.reset();
  molvek::testing::CloseVisibleWindows();
}

// ---- copy

void TestClipboard::copyGivesSystemLinesAndTheExactText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("cut");
  QTest::addColumn<QString>("plain");  // with LF for the system's line end
  QTest::newRow("break, lone CR, lone LF") << "a\r\nb\rc\nd" << false << "a\nb\nc\nd";
  QTest::newRow("line ends side by side") << "\r\n\n\r\r\n" << false << "\n\n\n\n";
  QTest::newRow("a lone LF then a break") << "x\n\r\ny\r" << false << "x\n\ny\n";
  QTest::newRow("no line end, non-ASCII") << "caf\u00E9 \U0001F600" << false << "caf\u00E9 \U0001F600";
  QTest::newRow("cut") << "a\rb\r\n" << true << "a\nb\n";
}

void TestClipboard::copyGivesSystemLinesAndTheExactText() {
  QFETCH(QString, text);
  QFETCH(bool, cut);
  QFETCH(QString, plain);
  Pane* pane = window_->text1();
  pane->setText(ToText(text));
  QVERIFY(molvek::testing::FocusPane(pane));
  QTest::keyClick(editor(pane), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor(pane), cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);

  const QMimeData* data = QApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QCOMPARE(Visible(data->text()), Visible(WithSystemLineEnds(plain)));
  QVERIFY(data->hasFormat(PaneEditor::kExactTextMimeType));
  QCOMPARE(Visible(QString::fromUtf8(data->data(PaneEditor::kExactTextMimeType))), Visible(text));
  QCOMPARE(Visible(ToQString(pane->text())), cut ? QString() : Visible(text));
}

// ---- paste

void TestClipboard::pasteBetweenPanesIsExact() {
  const QString text = "a\r\nb\rc\nd\n\r";
  window_->text1()->setText(ToText(text));
  window_->text2()->setText(u"[]");
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTest::keyClick(editor(window_->text1()), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor(window_->text1()), Qt::Key_C, Qt::ControlModifier);

  Pane* target = window_->text2();
  QVERIFY(molvek::testing::FocusPane(target));
  target->setSelection(1, 0);
  QTest::keyClick(editor(target), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Visible(ToQString(target->text())), Visible("[" + text + "]"));
  QCOMPARE(target->lineCount(), molvek::CountLines(target->text()));
}

void TestClipboard::pasteFromAnotherProgram_data() {
  QTest::addColumn<QString>("plain");
  QTest::addColumn<QString>("pasted");
  QTest::newRow("Unix lines") << "one\ntwo\n"
                              << "one\r\ntwo\r\n";
  QTest::newRow("Unix empty lines") << "\n\nx"
                                    << "\r\n\r\nx";
  QTest::newRow("Windows lines") << "one\r\ntwo"
                                 << "one\r\ntwo";
  QTest::newRow("a CR keeps every LF as it is") << "a\rb\nc"
                                                << "a\rb\nc";
  QTest::newRow("a break keeps a lone LF as it is") << "a\r\nb\nc"
                                                    << "a\r\nb\nc";
  QTest::newRow("no line end") << "plain"
                               << "plain";
}

void TestClipboard::pasteFromAnotherProgram() {
  QFETCH(QString, plain);
  QFETCH(QString, pasted);
  Pane* pane = window_->text1();
  pane->setText(u"<>");
  QApplication::clipboard()->setText(plain);  // plain text only, as another program gives it
  QVERIFY(molvek::testing::FocusPane(pane));
  pane->setSelection(1, 0);
  QTest::keyClick(editor(pane), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Visible(ToQString(pane->text())), Visible("<" + pasted + ">"));
  QCOMPARE(pane->lineCount(), molvek::CountLines(pane->text()));
}

void TestClipboard::theExactTextWinsOverPlainText() {
  auto* data = new QMimeData;
  data->setText("plain\n");
  data->setData(PaneEditor::kExactTextMimeType, QByteArray("exact\n"));
  QApplication::clipboard()->setMimeData(data);
  Pane* pane = window_->text1();
  QVERIFY(molvek::testing::FocusPane(pane));
  QTest::keyClick(editor(pane), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Visible(ToQString(pane->text())), QString("exact\\n"));
}

// ---- keys

void TestClipboard::ctrlNIsNew() {
  window_->text1()->setText(u"gone\r\n");
  window_->text2()->setText(u"gone too");
  QVERIFY(molvek::testing::FocusPane(window_->text2()));
  QTest::keyClick(editor(window_->text2()), Qt::Key_N, Qt::ControlModifier);
  QVERIFY(window_->text1()->text().empty());
  QVERIFY(window_->text2()->text().empty());
  QTRY_COMPARE(QApplication::focusWidget(), editor(window_->text1()));
}

void TestClipboard::ctrlOIsOpen() {
  window_->text1()->setText(u"kept");
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTest::keyClick(editor(window_->text1()), Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].kind, molvek::testing::AskedBox::Kind::kFile);
  QCOMPARE(dialogs_.asked[0].mode, molvek::FileDialogMode::kOpen);
  QCOMPARE(ToQString(window_->text1()->text()), QString("kept"));  // nothing chosen, nothing typed
}

void TestClipboard::ctrlQIsExit() {
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTimer key;
  key.setSingleShot(true);
  connect(&key, &QTimer::timeout, this,
          [this] { QTest::keyClick(editor(window_->text1()), Qt::Key_Q, Qt::ControlModifier); });
  QTimer give_up;
  give_up.setSingleShot(true);
  connect(&give_up, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
  key.start(0);
  give_up.start(5000);
  QCOMPARE(QCoreApplication::exec(), 0);
  QVERIFY(window_->text1()->text().empty());  // no Q typed
}

void TestClipboard::ctrlShiftZRedoesAsCtrlY() {
  for (Pane* pane : {window_->text1(), window_->text2()}) {
    pane->setText(u"ab");
    QVERIFY(molvek::testing::FocusPane(pane));
    pane->setSelection(2, 0);
    QTest::keyClick(editor(pane), Qt::Key_X);
    QTest::keyClick(editor(pane), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ToQString(pane->text()), QString("ab"));
    QTest::keyClick(editor(pane), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ToQString(pane->text()), QString("abx"));
    QTest::keyClick(editor(pane), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor(pane), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(ToQString(pane->text()), QString("abx"));
  }
}

// Each key of the window's entries starts one entry only.
void TestClipboard::noTwoEntriesShareAKey() {
  QSet<QString> keys;
  QStringList shared;
  for (const QAction* action : window_->findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      const QString text = key.toString(QKeySequence::PortableText);
      if (keys.contains(text)) shared << text;
      keys.insert(text);
    }
  }
  QVERIFY2(shared.isEmpty(), qPrintable(shared.join(", ")));
  for (const char* key : {"Ctrl+N", "Ctrl+O", "Ctrl+Q", "Ctrl+F", "F3"}) QVERIFY2(keys.contains(key), key);
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
