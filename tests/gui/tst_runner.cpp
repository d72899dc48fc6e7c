// Long work in the real main window: with the runner's threshold lowered, a
// modest text runs off the GUI thread as a big one would. The window keeps
// answering (a timer fires while the work runs), the progress dialog's real
// Cancel leaves both panes as they were, a run to its end writes exactly
// what the synchronous run writes, a failure shows its message, and while
// work runs the controls that start work are off, the panes read-only, no
// second operation starts, and closing the window cancels it first. A result
// whose document the worker made reads back as the synchronous one does
// (counts, positions, the lone CR and LF, undo and redo), and a Cancel before
// or after that document is filled leaves no document behind.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/window_helpers.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/WorkProgressDialog.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/Fordre.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/PaneEditor.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QFile>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

using molvek::FFrm;
using molvek::OperationRunner;
using molvek::Text;
using molvek::testing::HoldWork;
using molvek::testing::RunnerOf;
using molvek::testing::WaitForWork;

namespace {

// A few thousand lines with empty, repeated, upper and lower case ones.
Text Sample() {
  Text text;
  for (int i = 0; i < 3000; ++i) {
    text += u"Line " + molvek::ToText(QString::number((i * 37) % 1000)) + (i % 4 ? u" apple" : u" PEAR");
    text += i % 9 == 0 ? u"\r\n\r\n" : u"\r\n";
  }
  return text;
}

// `lines` lines of accented letters, an astral character (a surrogate pair)
// and digits, ended by a line break, a lone CR or a lone LF.
Text Marked(int lines) {
  Text text;
  for (int i = 0; i < lines; ++i) {
    text += u"Row " + molvek::ToText(QString::number((i * 53) % 997)) + u" Caf\u00E9 \U0001F600 x";
    text += i % 5 == 0 ? u"\r" : i % 7 == 0 ? u"\n" : u"\r\n";
  }
  return text;
}

// Enough for Open to take the file as a new document of the pane.
constexpr int kOpenedLines = 60000;

bool WriteUtf8File(const QString& path, const Text& text) {
  QFile file(path);
  const QByteArray bytes = molvek::ToQString(text).toUtf8();
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString Representation(const molvek::Pane& pane, const char* byte) {
  auto* editor = qobject_cast<QsciScintilla*>(pane.editorWidget());
  char shown[16] = {};
  editor->SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION, byte, shown);
  return QString::fromLatin1(shown);
}

// `actual` as the user meets it is `expected`: its text and bytes, its
// counts, selections at a few places (one inside a surrogate pair), the
// lone CR and LF shown as marks.
void CheckSamePane(molvek::Pane& actual, molvek::Pane& expected) {
  QVERIFY(actual.text() == expected.text());
  QVERIFY(actual.storedBytes() == expected.storedBytes());
  QCOMPARE(actual.length(), expected.length());
  QCOMPARE(actual.lineCount(), expected.lineCount());
  QCOMPARE(actual.selectionStart(), expected.selectionStart());
  const std::int64_t n = expected.length();
  for (const auto& [start, length] :
       {std::pair<std::int64_t, std::int64_t>{0, 0}, {1, 7}, {n / 3, 41}, {n / 2 + 1, 3}, {n - 9, 9}, {n, 0}}) {
    actual.setSelection(start, length);
    expected.setSelection(start, length);
    QCOMPARE(actual.selectionStart(), expected.selectionStart());
    QCOMPARE(actual.selectionLength(), expected.selectionLength());
    QVERIFY(actual.selectedText() == expected.selectedText());
  }
  QCOMPARE(Representation(actual, "\xFE"), Representation(expected, "\xFE"));
  QCOMPARE(Representation(actual, "\xFF"), Representation(expected, "\xFF"));
  QVERIFY(!Representation(actual, "\xFE").isEmpty());
}

// Typing into the pane is one edit of its own, undone alone.
void CheckTypingUndoes(molvek::Pane& actual) {
  const Text before = actual.text();
  actual.setSelection(5, 0);
  actual.window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(actual.window()));
  QVERIFY(molvek::testing::FocusPane(&actual));
  QTest::keyClicks(actual.editorWidget(), "typed");
  QCOMPARE(actual.length(), static_cast<std::int64_t>(before.size()) + 5);
  QVERIFY(actual.canUndo());
  actual.undo();
  QVERIFY(actual.text() == before);
}

// Waits for the worker thread without running the event loop, so that what
// it leaves for the GUI thread is not taken yet.
bool WorkerEndedUnseen(OperationRunner& runner) {
  for (int ms = 0; ms < 20000 && runner.isWorkerRunning(); ++ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return !runner.isWorkerRunning();
}

// The progress dialog once it shows, or null after `timeout_ms`.
molvek::WorkProgressDialog* ShownProgress(const FFrm& window, int timeout_ms = 5000) {
  OperationRunner* runner = RunnerOf(window);
  (void)QTest::qWaitFor([&] { return runner->progressDialog() != nullptr; }, timeout_ms);
  return runner->progressDialog();
}

QPushButton* CancelButtonOf(QWidget* dialog) { return dialog->findChild<QPushButton*>(); }

bool IsReadOnly(const molvek::Pane* pane) {
  return qobject_cast<QsciScintilla*>(pane->editorWidget())->isReadOnly();
}

// How an operation is started from the window: a button, a menu entry.
using Start = std::function<void(FFrm&)>;

Start Click(const char* name) {
  return [name](FFrm& w) { QTest::mouseClick(w.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); };
}
Start Choose(const char* name) {
  return [name](FFrm& w) { w.findChild<QAction*>(QLatin1String(name))->trigger(); };
}

}  // namespace

Q_DECLARE_METATYPE(Start)

class TestRunner : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void smallTextsRunAtOnce();
  void theWindowAnswersAndCancelLeavesBothPanes_data();
  void theWindowAnswersAndCancelLeavesBothPanes();
  void aRunToItsEndWritesWhatTheSynchronousRunWrites_data();
  void aRunToItsEndWritesWhatTheSynchronousRunWrites();
  void theSortingWindowRunsThroughTheRunner();
  void aFailedOpenShowsItsMessage();
  void whileWorkRunsNothingElseStartsAndTheControlsAreOff();
  void closingWhileWorkRunsCancelsItFirst();
  void aResultMadeOnTheWorkerReadsBackAsTheSynchronousOne_data();
  void aResultMadeOnTheWorkerReadsBackAsTheSynchronousOne();
  void cancelBeforeOrAfterTheDocumentIsFilledLeavesThePanes_data();
  void cancelBeforeOrAfterTheDocumentIsFilledLeavesThePanes();
  void byteFormsWriteWhatTheTextPathWrites_data();
  void byteFormsWriteWhatTheTextPathWrites();
  void theSortOnTheWorkerWritesWhatTheTextPathWrites_data();
  void theSortOnTheWorkerWritesWhatTheTextPathWrites();
  void aLongLineMadeOnTheWorkerIsShownInRows_data();
  void aLongLineMadeOnTheWorkerIsShownInRows();
  void aLineBreakAcrossTheWorkersPiecesStaysOne_data();
  void aLineBreakAcrossTheWorkersPiecesStaysOne();

 private:
  // A window of its own that runs everything at once, with what it was given.
  struct AtOnce {
    molvek::testing::ScriptedDialogs dialogs;
    molvek::ProgramState program;
    std::unique_ptr<FFrm> window;
  };
  // `start` run at once in a window of its own on `text1` and `text2`,
  // with `answers` for its boxes.
  std::unique_ptr<AtOnce> StartAtOnce(const Start& start, const Text& text1, const Text& text2 = {},
                                      const QStringList& answers = {}) {
    auto at_once = std::make_unique<AtOnce>();
    at_once->window = MakeWindow(at_once->dialogs, at_once->program);
    RunnerOf(*at_once->window)->setThreshold(std::int64_t{1} << 40);
    at_once->window->text1()->setText(text1);
    at_once->window->text2()->setText(text2);
    at_once->dialogs.input_answers = answers;
    start(*at_once->window);
    if (RunnerOf(*at_once->window)->isBusy()) qWarning("the run at once did not end at once");
    return at_once;
  }
  // The same in this test's window, whose threshold sends it to the worker;
  // false when it did not go there or did not end.
  bool StartOnTheWorker(const Start& start, const Text& text1, const Text& text2 = {},
                        const QStringList& answers = {}) {
    window_->text1()->setText(text1);
    window_->text2()->setText(text2);
    dialogs_.input_answers = answers;
    start(*window_);
    return runner()->isBusy() && WaitForWork(*window_);
  }

  std::unique_ptr<FFrm> MakeWindow(molvek::testing::ScriptedDialogs& dialogs, molvek::ProgramState& program) {
    auto window = std::make_unique<FFrm>(dialogs, program);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
    return window;
  }
  OperationRunner* runner() const { return RunnerOf(*window_); }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestRunner::init() {
  dialogs_ = {};
  program_ = molvek::ProgramState();
  window_ = MakeWindow(dialogs_, program_);
  QVERIFY(runner());
  runner()->setThreshold(1000);  // the sample is far above it
}

void TestRunner::cleanup() {
  window_.reset();
  molvek::testing::CloseVisibleWindows();
}

// At the threshold and below, the result is there when the click returns.
void TestRunner::smallTextsRunAtOnce() {
  runner()->setThreshold(OperationRunner::kThreshold);
  HoldWork(*window_);  // a job on the worker thread would never end
  window_->text1()->setText(Sample());
  QTest::mouseClick(window_->findChild<QPushButton*>("Bt(1)"), Qt::LeftButton);
  QVERIFY(!runner()->isBusy());
  QCOMPARE(window_->text2()->length(), window_->text1()->length());
  QVERIFY(window_->text2()->text() != window_->text1()->text());
}

void TestRunner::theWindowAnswersAndCancelLeavesBothPanes_data() {
  QTest::addColumn<Start>("start");
  QTest::newRow("Bt(1) upper case") << Click("Bt(1)");
  QTest::newRow("OpLin(17) repeated lines") << Choose("OpLin(17)");
  QTest::newRow("OpLin(19) counted removal") << Choose("OpLin(19)");
}

void TestRunner::theWindowAnswersAndCancelLeavesBothPanes() {
  QFETCH(Start, start);
  const Text text1 = Sample();
  const Text text2 = u"the result before\r\nstays";
  window_->text1()->setText(text1);
  window_->text2()->setText(text2);
  const QString status = window_->findChild<QLabel*>("LDescr")->text();
  HoldWork(*window_);
  int ticks = 0;
  QTimer timer;
  timer.setInterval(10);
  connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();
  start(*window_);
  QVERIFY(runner()->isBusy());
  // Not before half a second, and the event loop runs meanwhile.
  QTest::qWait(200);
  QVERIFY(runner()->progressDialog() == nullptr);
  molvek::WorkProgressDialog* progress = ShownProgress(*window_);
  QVERIFY(progress);
  QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
  QTest::mouseClick(CancelButtonOf(progress), Qt::LeftButton);
  // The window is usable at once; the worker stops soon after.
  QVERIFY(!runner()->isBusy());
  QVERIFY(window_->findChild<QPushButton*>("Bt(1)")->isEnabled());
  QVERIFY(QTest::qWaitFor([&] { return !runner()->isWorkerRunning(); }, 1000));
  QTest::qWait(20);  // anything the worker might still post
  QVERIFY(window_->text1()->text() == text1);
  QVERIFY(window_->text2()->text() == text2);
  QCOMPARE(window_->findChild<QLabel*>("LDescr")->text(), status);
  QVERIFY(!IsReadOnly(window_->text1()));
  QVERIFY(window_->findChild<QPushButton*>("Bt(1)")->isEnabled());
}

void TestRunner::aRunToItsEndWritesWhatTheSynchronousRunWrites_data() {
  QTest::addColumn<Start>("start");
  QTest::addColumn<QStringList>("answers");
  QTest::newRow("Bt(0) lower case, in place") << Click("Bt(0)") << QStringList();
  QTest::newRow("Bt(4) paragraph") << Click("Bt(4)") << QStringList();
  QTest::newRow("Bt(8) letters behind Text1") << Click("Bt(8)") << QStringList();
  QTest::newRow("OpLin(12) lines without, a box") << Choose("OpLin(12)") << QStringList{"pear"};
  QTest::newRow("OpLin(4) lines with, nothing found") << Choose("OpLin(4)") << QStringList{"plum"};
  QTest::newRow("OpLin(19) counted removal") << Choose("OpLin(19)") << QStringList();
  QTest::newRow("OpLin(21) column") << Choose("OpLin(21)") << QStringList{"2", " "};
  QTest::newRow("OpLin(22) pattern") << Choose("OpLin(22)") << QStringList{"^Line [0-9]+0 "};
  QTest::newRow("OpLin(23) refused pattern") << Choose("OpLin(23)") << QStringList{"(unclosed"};
  QTest::newRow("OpLin(9) two panes") << Choose("OpLin(9)") << QStringList();
  const auto select_then = [](const char* name) {
    return Start([name](FFrm& w) {
      w.text1()->setSelection(10, 20000);
      w.findChild<QAction*>(QLatin1String(name))->trigger();
    });
  };
  QTest::newRow("OpSel(2) reverse the selection") << select_then("OpSel(2)") << QStringList();
  QTest::newRow("OpSel(3) groups, a box") << select_then("OpSel(3)") << QStringList{"3"};
}

void TestRunner::aRunToItsEndWritesWhatTheSynchronousRunWrites() {
  QFETCH(Start, start);
  QFETCH(QStringList, answers);
  const Text text2 = u"second\r\npane\r\n";
  // The same operation in a window of its own, with the usual threshold.
  molvek::testing::ScriptedDialogs expected_dialogs;
  molvek::ProgramState expected_program;
  std::unique_ptr<FFrm> expected = MakeWindow(expected_dialogs, expected_program);
  expected->text1()->setText(Sample());
  expected->text2()->setText(text2);
  expected_dialogs.input_answers = answers;
  start(*expected);
  QVERIFY(!RunnerOf(*expected)->isBusy());

  window_->text1()->setText(Sample());
  window_->text2()->setText(text2);
  dialogs_.input_answers = answers;
  auto release = std::make_shared<std::atomic<bool>>(false);
  HoldWork(*window_, release);
  start(*window_);
  const bool ran_apart = runner()->isBusy();
  release->store(true);
  QVERIFY(WaitForWork(*window_));
  // Bt(8) appends a constant: nothing to wait for.
  if (QTest::currentDataTag() != QLatin1String("Bt(8) letters behind Text1")) QVERIFY(ran_apart);
  QVERIFY(window_->text1()->text() == expected->text1()->text());
  QVERIFY(window_->text2()->text() == expected->text2()->text());
  QCOMPARE(window_->findChild<QLabel*>("LDescr")->text(), expected->findChild<QLabel*>("LDescr")->text());
  QCOMPARE(dialogs_.Messages(), expected_dialogs.Messages());
}

void TestRunner::theSortingWindowRunsThroughTheRunner() {
  const Text text1 = Sample();
  window_->text1()->setText(text1);
  molvek::testing::ScriptedDialogs expected_dialogs;
  molvek::ProgramState expected_program;
  std::unique_ptr<FFrm> expected = MakeWindow(expected_dialogs, expected_program);
  expected->text1()->setText(text1);
  const auto sort_in = [](FFrm& window, const std::function<void(QWidget*)>& steps) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      if (qobject_cast<molvek::Fordre*>(form) == nullptr) return;
      shown = true;
      form->findChild<QComboBox*>("LstOrdre")->setCurrentIndex(1);  // natural
      steps(form);
      form->close();
    });
    window.findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
    return shown;
  };
  QVERIFY(sort_in(*expected, [](QWidget* form) {
    QTest::mouseClick(form->findChild<QPushButton*>("OkOrd"), Qt::LeftButton);
  }));

  HoldWork(*window_);
  bool ok_was_off = false, cancelled_first = false;
  QVERIFY(sort_in(*window_, [&](QWidget* form) {
    auto* ok = form->findChild<QPushButton*>("OkOrd");
    QTest::mouseClick(ok, Qt::LeftButton);
    ok_was_off = runner()->isBusy() && !ok->isEnabled();
    // The first run is cancelled from its dialog; the second goes to its end.
    molvek::WorkProgressDialog* progress = ShownProgress(*window_);
    if (progress == nullptr) return;
    QTest::mouseClick(CancelButtonOf(progress), Qt::LeftButton);
    cancelled_first = WaitForWork(*window_, 1000) && window_->text2()->length() == 0;
    runner()->setWorkerGate({});
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(WaitForWork(*window_));
  }));
  QVERIFY(ok_was_off);
  QVERIFY(cancelled_first);
  QVERIFY(window_->text2()->text() == expected->text2()->text());
  QVERIFY(window_->text1()->text() == text1);
}

void TestRunner::aFailedOpenShowsItsMessage() {
  runner()->setThreshold(-1);  // every file, even an empty one, goes to the worker
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing.txt");
  window_->text1()->setText(u"kept");
  dialogs_.file_answers = {missing};
  auto release = std::make_shared<std::atomic<bool>>(false);
  HoldWork(*window_, release);
  window_->findChild<QAction*>("OpFtx(1)")->trigger();
  QVERIFY(runner()->isBusy());
  release->store(true);
  QVERIFY(WaitForWork(*window_));
  QCOMPARE(dialogs_.Messages().size(), 1);
  QVERIFY2(dialogs_.Messages()[0].startsWith("I can't open file: " + missing + ": "),
           qPrintable(dialogs_.Messages()[0]));
  QVERIFY(window_->text1()->text() == Text(u"kept"));
}

void TestRunner::whileWorkRunsNothingElseStartsAndTheControlsAreOff() {
  const Text text1 = Sample();
  window_->text1()->setText(text1);
  auto* selection_menu = window_->findChild<QMenu*>("OpSelec");
  QVERIFY(selection_menu);
  QVERIFY(!selection_menu->menuAction()->isEnabled());  // nothing selected yet
  auto release = std::make_shared<std::atomic<bool>>(false);
  HoldWork(*window_, release);
  QTest::mouseClick(window_->findChild<QPushButton*>("Bt(1)"), Qt::LeftButton);
  QVERIFY(runner()->isBusy());

  for (const char* name : {"Bt(0)", "Bt(5)", "BtXtr"}) {
    QVERIFY2(!window_->findChild<QPushButton*>(name)->isEnabled(), name);
  }
  for (const char* name : {"OpLin(0)", "OpLin(5)", "OpFtx(1)", "OpFtx(3)", "OpCerc", "OpSel(1)", "OpEd(0)"}) {
    QVERIFY2(!window_->findChild<QAction*>(name)->isEnabled(), name);
  }
  QVERIFY(!window_->findChild<QLineEdit*>("IdClau")->isEnabled());
  QVERIFY(IsReadOnly(window_->text1()) && IsReadOnly(window_->text2()));
  // Typing into a pane changes nothing; a second operation does not start.
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTest::keyClicks(window_->text1()->editorWidget(), "typed");
  QVERIFY(window_->text1()->text() == text1);
  QTest::mouseClick(window_->findChild<QPushButton*>("Bt(0)"), Qt::LeftButton);
  window_->findChild<QAction*>("OpLin(0)")->trigger();
  bool second_ran = false;
  QVERIFY(!runner()->run(window_.get(), "second", 0, [&]() -> OperationRunner::Finish {
    second_ran = true;
    return nullptr;
  }));
  QVERIFY(!second_ran);

  release->store(true);
  QVERIFY(WaitForWork(*window_));
  // The first operation's result, upper case, and the window as it was.
  QCOMPARE(window_->text2()->length(), window_->text1()->length());
  QVERIFY(window_->text2()->text() != text1);
  QVERIFY(window_->findChild<QPushButton*>("Bt(0)")->isEnabled());
  QVERIFY(window_->findChild<QAction*>("OpLin(0)")->isEnabled());
  QVERIFY(window_->findChild<QLineEdit*>("IdClau")->isEnabled());
  QVERIFY(!selection_menu->menuAction()->isEnabled());  // still nothing selected
  QVERIFY(!IsReadOnly(window_->text1()) && !IsReadOnly(window_->text2()));
}

void TestRunner::closingWhileWorkRunsCancelsItFirst() {
  const Text text2 = u"result";
  window_->text1()->setText(Sample());
  window_->text2()->setText(text2);
  HoldWork(*window_);  // only a cancel lets the job go
  QTest::mouseClick(window_->findChild<QPushButton*>("Bt(1)"), Qt::LeftButton);
  QVERIFY(runner()->isBusy());
  QVERIFY(window_->close());
  QVERIFY(!window_->isVisible());
  QVERIFY(!runner()->isBusy());
  QVERIFY(QTest::qWaitFor([&] { return !runner()->isWorkerRunning(); }, 1000));
  QTest::qWait(20);
  QVERIFY(window_->text2()->text() == text2);
}

void TestRunner::aResultMadeOnTheWorkerReadsBackAsTheSynchronousOne_data() {
  QTest::addColumn<Start>("start");
  QTest::addColumn<bool>("opens");  // into the empty Text1, which then shows the result
  QTest::newRow("Bt(0) lower case") << Click("Bt(0)") << false;
  QTest::newRow("OpLin(17) repeated lines") << Choose("OpLin(17)") << false;
  QTest::newRow("OpFtx(1) Open") << Choose("OpFtx(1)") << true;
}

void TestRunner::aResultMadeOnTheWorkerReadsBackAsTheSynchronousOne() {
  QFETCH(Start, start);
  QFETCH(bool, opens);
  QTemporaryDir dir;
  const QString path = dir.filePath("marked.txt");
  QVERIFY(WriteUtf8File(path, Marked(kOpenedLines)));
  const Text text1 = opens ? Text() : Marked(3000);
  const Text text2 = u"second\r\npane\r\n";
  molvek::testing::ScriptedDialogs expected_dialogs;
  molvek::ProgramState expected_program;
  std::unique_ptr<FFrm> expected = MakeWindow(expected_dialogs, expected_program);
  for (FFrm* window : {expected.get(), window_.get()}) {
    window->text1()->setText(text1);
    window->text2()->setText(text2);
  }
  expected_dialogs.file_answers = {path};
  dialogs_.file_answers = {path};
  start(*expected);
  QVERIFY(!RunnerOf(*expected)->isBusy());

  const int live = molvek::PaneDocument::LiveCount();
  auto release = std::make_shared<std::atomic<bool>>(false);
  HoldWork(*window_, release);
  start(*window_);
  QVERIFY(runner()->isBusy());
  QCOMPARE(molvek::PaneDocument::LiveCount(), live + 1);  // made for the worker to fill
  release->store(true);
  QVERIFY(WaitForWork(*window_));
  QCOMPARE(molvek::PaneDocument::LiveCount(), live);  // the pane shows it now

  molvek::Pane* shown = opens ? window_->text1() : window_->text2();
  molvek::Pane* shown_expected = opens ? expected->text1() : expected->text2();
  QVERIFY(shown->length() > 0);
  CheckSamePane(*shown, *shown_expected);
  if (QTest::currentTestFailed()) return;
  // One step of the history: undone to the text before, and redone.
  const Text result = shown->text();
  const Text before = opens ? text1 : text2;
  shown->undo();
  shown_expected->undo();
  QVERIFY(shown->text() == before);
  CheckSamePane(*shown, *shown_expected);
  if (QTest::currentTestFailed()) return;
  shown->redo();
  shown_expected->redo();
  QVERIFY(shown->text() == result);
  CheckSamePane(*shown, *shown_expected);
  if (QTest::currentTestFailed()) return;
  CheckTypingUndoes(*shown);
}

void TestRunner::cancelBeforeOrAfterTheDocumentIsFilledLeavesThePanes_data() {
  QTest::addColumn<Start>("start");
  QTest::addColumn<bool>("opens");
  QTest::addColumn<bool>("filled");  // Cancel once the worker has filled the document
  QTest::newRow("Bt(0), before the document is filled") << Click("Bt(0)") << false << false;
  QTest::newRow("Bt(0), after the document is filled") << Click("Bt(0)") << false << true;
  QTest::newRow("Open, before the document is filled") << Choose("OpFtx(1)") << true << false;
  QTest::newRow("Open, after the document is filled") << Choose("OpFtx(1)") << true << true;
}

void TestRunner::cancelBeforeOrAfterTheDocumentIsFilledLeavesThePanes() {
  QFETCH(Start, start);
  QFETCH(bool, opens);
  QFETCH(bool, filled);
  QTemporaryDir dir;
  const QString path = dir.filePath("marked.txt");
  QVERIFY(WriteUtf8File(path, Marked(kOpenedLines)));
  dialogs_.file_answers = {path};
  const Text text1 = opens ? Text() : Marked(3000);
  const Text text2 = u"the result before\r\nstays";
  window_->text1()->setText(text1);
  window_->text2()->setText(text2);
  window_->text2()->setSelection(4, 6);
  const std::string stored2 = window_->text2()->storedBytes();
  const int live = molvek::PaneDocument::LiveCount();
  auto release = std::make_shared<std::atomic<bool>>(false);
  HoldWork(*window_, release);
  start(*window_);
  QVERIFY(runner()->isBusy());
  QCOMPARE(molvek::PaneDocument::LiveCount(), live + 1);
  molvek::WorkProgressDialog* progress = ShownProgress(*window_);
  QVERIFY(progress);
  if (filled) {
    release->store(true);
    QVERIFY(WorkerEndedUnseen(*runner()));
    QCOMPARE(molvek::PaneDocument::LiveCount(), live + 1);  // filled, waiting to be shown
  }
  QTest::mouseClick(CancelButtonOf(progress), Qt::LeftButton);
  QVERIFY(!runner()->isBusy());
  QVERIFY(QTest::qWaitFor([&] { return !runner()->isWorkerRunning(); }, 5000));
  QTest::qWait(20);  // anything the worker might still post
  QCOMPARE(molvek::PaneDocument::LiveCount(), live);
  QVERIFY(window_->text1()->text() == text1);
  QVERIFY(window_->text2()->storedBytes() == stored2);
  QCOMPARE(window_->text2()->selectionStart(), 4);
  QCOMPARE(window_->text2()->selectionLength(), 6);
  // The empty pane before is still the step before, and no other.
  window_->text2()->undo();
  QCOMPARE(window_->text2()->length(), 0);
  QVERIFY(!window_->text2()->canUndo());
  window_->text2()->redo();
  QVERIFY(window_->text2()->text() == text2);
  QVERIFY(!IsReadOnly(window_->text1()) && !IsReadOnly(window_->text2()));
}

// A big job of a row with a byte form runs it on the pane's UTF-8, with no
// UTF-16 copy; a small one takes the text path. Both give the same, on a
// text of every kind of character the panes hold: letters whose lower case
// has another length in UTF-8, lone CR and LF, U+FFFD (what a pane keeps of
// a noncharacter), a surrogate pair, blanks, repeated and empty lines, no
// final line break.
Text Tricky() {
  const Text lines[] = {u"  \u00C9t\u00E9 stra\u00DFe  ", u"",
                        u"\u0130stanbul\tKELVIN \u212A",  u"a\rb\nc",
                        u"\uFFFD \U0001F600 x",           u"  \u00C9t\u00E9 stra\u00DFe  ",
                        u"\u00E9T\u00C9 STRASSE",         u""};
  Text text;
  for (int i = 0; i < 200; ++i) {
    text += lines[i % 8];
    text += u"\r\n";
  }
  text += u"last line, no break";
  return text;
}

void TestRunner::byteFormsWriteWhatTheTextPathWrites_data() {
  QTest::addColumn<Start>("start");
  QTest::addColumn<QStringList>("answers");
  QTest::newRow("Bt(0) lower") << Click("Bt(0)") << QStringList();
  QTest::newRow("Bt(1) upper") << Click("Bt(1)") << QStringList();
  QTest::newRow("Bt(5) empty lines") << Click("Bt(5)") << QStringList();
  QTest::newRow("Bt(6) right spaces") << Click("Bt(6)") << QStringList();
  QTest::newRow("Bt(7) numbers") << Click("Bt(7)") << QStringList();
  for (const char* row : {"OpLin(1)", "OpLin(2)", "OpLin(3)", "OpLin(6)", "OpLin(7)", "OpLin(9)", "OpLin(17)",
                          "OpLin(18)", "OpLin(19)", "OpLin(20)"}) {
    QTest::newRow(row) << Choose(row) << QStringList();
  }
  QTest::newRow("OpLin(4) lines with a key") << Choose("OpLin(4)") << QStringList{"\u00E9t\u00E9"};
  QTest::newRow("OpLin(4) nothing found") << Choose("OpLin(4)") << QStringList{"plum"};
  QTest::newRow("OpLin(10) prefix") << Choose("OpLin(10)") << QStringList{"\u00DF> "};
  QTest::newRow("OpLin(11) suffix") << Choose("OpLin(11)") << QStringList{" <\U0001F600"};
  QTest::newRow("OpLin(12) lines without a key") << Choose("OpLin(12)") << QStringList{"i\u0307stanbul"};
}

void TestRunner::byteFormsWriteWhatTheTextPathWrites() {
  QFETCH(Start, start);
  QFETCH(QStringList, answers);
  const Text text2 = u"second\r\n\u00E9 pane\rx\r\n";
  const auto expected = StartAtOnce(start, Tricky(), text2, answers);
  QVERIFY(StartOnTheWorker(start, Tricky(), text2, answers));
  QVERIFY(window_->text2()->text() == expected->window->text2()->text());
  QCOMPARE(window_->text2()->length(), expected->window->text2()->length());
  QCOMPARE(window_->text2()->lineCount(), expected->window->text2()->lineCount());
  QCOMPARE(window_->findChild<QLabel*>("LDescr")->text(), expected->window->findChild<QLabel*>("LDescr")->text());
  QCOMPARE(dialogs_.Messages(), expected->dialogs.Messages());
}

// The sorting window's big job sorts the pane's UTF-8 (every order but the
// locale's), a small one the decoded text: the same result for each order,
// both ways, in blocks, by a key field.
void TestRunner::theSortOnTheWorkerWritesWhatTheTextPathWrites_data() {
  QTest::addColumn<int>("order");  // LstOrdre's index
  QTest::addColumn<bool>("descending");
  QTest::addColumn<QString>("lines");
  QTest::addColumn<QString>("field");
  QTest::newRow("exact, A - Z") << 0 << false << "1"
                                << "";
  QTest::newRow("exact, Z - A") << 0 << true << "1"
                                << "";
  QTest::newRow("natural") << 1 << false << "1"
                           << "";
  QTest::newRow("numeric, Z - A") << 2 << true << "1"
                                  << "";
  QTest::newRow("locale, on the text") << 3 << false << "1"
                                       << "";
  QTest::newRow("blocks of 3 lines") << 0 << false << "3"
                                     << "";
  QTest::newRow("by the second field") << 1 << false << "1"
                                       << "2";
}

void TestRunner::theSortOnTheWorkerWritesWhatTheTextPathWrites() {
  QFETCH(int, order);
  QFETCH(bool, descending);
  QFETCH(QString, lines);
  QFETCH(QString, field);
  // Sorts in the sorting window, `after_ok` run once Ok is clicked.
  const auto sort_in = [&](FFrm& window, const std::function<void()>& after_ok) {
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      if (qobject_cast<molvek::Fordre*>(form) == nullptr) return;
      form->findChild<QComboBox*>("LstOrdre")->setCurrentIndex(order);
      form->findChild<QRadioButton*>(descending ? "OpSent(1)" : "OpSent(0)")->setChecked(true);
      form->findChild<QComboBox*>("LstNL")->setCurrentText(lines);
      form->findChild<QLineEdit*>("TxtCamp")->setText(field);
      QTest::mouseClick(form->findChild<QPushButton*>("OkOrd"), Qt::LeftButton);
      after_ok();
      form->close();
    });
    window.findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
  };
  const Text text = Tricky() + u"\r\n" + Sample();
  const auto expected = StartAtOnce([&](FFrm& window) { sort_in(window, [] {}); }, text);
  QVERIFY(expected->window->text2()->length() > 0);
  auto release = std::make_shared<std::atomic<bool>>(false);
  HoldWork(*window_, release);
  window_->text1()->setText(text);
  bool ran_apart = false;
  sort_in(*window_, [&] {
    ran_apart = runner()->isBusy();
    release->store(true);
    (void)WaitForWork(*window_);
  });
  QVERIFY(ran_apart);
  QVERIFY(!runner()->isBusy());
  QVERIFY(window_->text2()->text() == expected->window->text2()->text());
  QCOMPARE(window_->text2()->lineCount(), expected->window->text2()->lineCount());
  QCOMPARE(dialogs_.Messages(), expected->dialogs.Messages());
}

// A result with a line too long to show whole, made on the worker (by a
// byte form, by the text path, from a file), is shown in rows as setText
// shows it, reads back exactly, and is saved without them. The line holds
// lone CRs and LFs and an accented letter, and ends where a piece of the
// worker's reads would not.
void TestRunner::aLongLineMadeOnTheWorkerIsShownInRows_data() {
  QTest::addColumn<Start>("start");
  QTest::newRow("Bt(1) upper, a byte form") << Click("Bt(1)");
  QTest::newRow("Bt(4) concat, the text path") << Click("Bt(4)");
  QTest::newRow("OpLin(6) join lines, a byte form") << Choose("OpLin(6)");
}

void TestRunner::aLongLineMadeOnTheWorkerIsShownInRows() {
  QFETCH(Start, start);
  Text text = Tricky();
  for (int i = 0; i < 6000; ++i) text += i % 97 == 0 ? u"\r" : i % 89 == 0 ? u"\n" : u"w\u00E9rd ";
  text += u"\r\n" + Tricky();
  const auto at_once = StartAtOnce(start, text);
  FFrm& expected = *at_once->window;
  QVERIFY(StartOnTheWorker(start, text));
  QVERIFY(window_->text2()->text() == expected.text2()->text());
  QCOMPARE(window_->text2()->length(), expected.text2()->length());
  const auto soft_breaks = [](FFrm& window) {
    return qobject_cast<molvek::PaneEditor*>(window.text2()->editorWidget())->softBreaks();
  };
  QVERIFY(!soft_breaks(expected).empty());
  QVERIFY(soft_breaks(*window_) == soft_breaks(expected));
  const std::int64_t middle = window_->text2()->length() / 2;
  window_->text2()->setSelection(middle, 7);
  expected.text2()->setSelection(middle, 7);
  QVERIFY(window_->text2()->selectedText() == expected.text2()->selectedText());

  // Saved through the worker and at once: the same bytes, no soft break in them.
  QTemporaryDir dir;
  const QString through_worker = dir.filePath("worker.txt");
  const QString saved_at_once = dir.filePath("at_once.txt");
  dialogs_.file_answers = {through_worker};
  window_->findChild<QAction*>("OpFtx(2)")->trigger();
  QVERIFY(WaitForWork(*window_));
  at_once->dialogs.file_answers = {saved_at_once};
  expected.findChild<QAction*>("OpFtx(2)")->trigger();
  QVERIFY(!RunnerOf(expected)->isBusy());
  QFile a(through_worker);
  QFile b(saved_at_once);
  QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  const QByteArray saved = a.readAll();
  QVERIFY(saved == b.readAll());
  QVERIFY(saved.size() >= window_->text2()->length());  // every character is a byte or more
  QCOMPARE(dialogs_.Messages(), at_once->dialogs.Messages());
}

// The worker reads a pane and fills a document in pieces of 1 and 4 MB;
// here every CR LF lies across such a cut (the CR the last byte of a
// KiB), so a piece starts with an LF whose CR is in the piece before.
void TestRunner::aLineBreakAcrossTheWorkersPiecesStaysOne_data() {
  QTest::addColumn<Start>("start");
  QTest::newRow("Bt(1) upper, read and filled as bytes") << Click("Bt(1)");
  QTest::newRow("Bt(2) sentence case, read as text") << Click("Bt(2)");
}

void TestRunner::aLineBreakAcrossTheWorkersPiecesStaysOne() {
  QFETCH(Start, start);
  Text text(1023, u'x');
  text += u"\r\n";
  while (text.size() < (std::size_t{9} << 20) / 2) text += Text(1022, u'y') + u"\r\n";
  QCOMPARE(text[(std::size_t{1} << 20) - 1], u'\r');
  QCOMPARE(text[std::size_t{4} << 20], u'\n');
  const auto expected = StartAtOnce(start, text);
  QVERIFY(StartOnTheWorker(start, text));
  QCOMPARE(window_->text2()->length(), expected->window->text2()->length());
  QCOMPARE(window_->text2()->lineCount(), expected->window->text2()->lineCount());
  QVERIFY(window_->text2()->text() == expected->window->text2()->text());
}

QTEST_MAIN(TestRunner)
#include "tst_runner.moc"
