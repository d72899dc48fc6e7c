// The Find window's OK and "Replace all", and "Find next", on a pane bigger
// than the runner's threshold (lowered here, so a modest text stands for a
// big one): they run on the runner's worker and give exactly what the run at
// once gives on the same text (a table of cases run both ways); the progress
// dialog shows and its Cancel leaves the pane, the selection and the search
// state as they were; the controls are locked meanwhile; one Ctrl+Z takes a
// Replace all back. A big "Replace all" is shown as a new document that the
// worker made: the same bytes, selection, undo and redo as the edit made at
// once, typing on either side of it undone in order, and Cancel before or
// after the document is filled leaves the pane and no document.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "tests/gui/support/window_helpers.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/WorkProgressDialog.h"
#include "workbench/forms/FFind.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/PaneEditor.h"
#include "workbench/pane/stored_form.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using molvek::FFind;
using molvek::FFrm;
using molvek::OperationRunner;
using molvek::Pane;
using molvek::Text;
using molvek::TextSpan;
using molvek::ToQString;
using molvek::testing::HoldWork;
using molvek::testing::RunnerOf;
using molvek::testing::WaitForWork;

namespace {

// The Find window's fields and options.
struct Fields {
  QString what;
  bool match_case = false;
  bool whole_word = false;
  bool regex = false;
  bool on_selection_only = false;
  bool replace = false;
  QString with{};
  QString end{};
  QString end_with{};
};

// A text, its selection, the fields, and the clicks: 'o' OK, 'n' Find next
// (the menu), 'a' Replace all, 'f' Find next after the Find window was closed.
struct Scenario {
  Text text;
  TextSpan selection;
  bool in_text2 = false;
  Fields fields;
  const char* clicks = "o";
};

// What a scenario leaves: the pane, its selection, the boxes shown, the
// search state.
struct Outcome {
  QString text;
  std::int64_t selection_start = 0;
  std::int64_t selection_length = 0;
  QStringList messages;
  QString search_text;
  QString range;
  QString left_selection;
};

QString Shown(const std::optional<TextSpan>& span) {
  return span ? QStringLiteral("%1+%2").arg(span->start).arg(span->length) : QStringLiteral("none");
}

void Check(QCheckBox* box, bool on) {
  if (box->isChecked() != on) box->click();
}

// A Scenario in a window of its own, each click through the runner when
// `threshold` lies below the text's length (and waited for).
class Run {
 public:
  Run(const Scenario& s, std::int64_t threshold) : s_(s) {
    window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
    if (!window_) return;
    RunnerOf(*window_)->setThreshold(threshold);
    QObject::connect(RunnerOf(*window_), &OperationRunner::busyChanged,
                     [this](bool busy) { worker_jobs_ += busy; });
    pane_ = s.in_text2 ? window_->text2() : window_->text1();
    pane_->setText(s.text);
    pane_->setSelection(s.selection.start, s.selection.length);
    pane_->editorWidget()->setFocus();
    window_->findChild<QAction*>(QStringLiteral("OpCerc"))->trigger();
    form_ = window_->findChild<FFind*>();
    Fill();
  }

  // The Find window is open on the scenario's pane.
  [[nodiscard]] bool ready() const {
    const auto pane = s_.in_text2 ? molvek::SearchPaneId::kText2 : molvek::SearchPaneId::kText1;
    return form_ != nullptr && program_.Search.SearchPane == pane;
  }
  FFrm& window() { return *window_; }
  FFind& form() { return *form_; }
  Pane& pane() { return *pane_; }
  molvek::ProgramState& program() { return program_; }
  molvek::testing::ScriptedDialogs& dialogs() { return dialogs_; }

  void Click(char c) {
    switch (c) {
      case 'o': QTest::mouseClick(form_->OkCerc, Qt::LeftButton); break;
      case 'a': QTest::mouseClick(form_->BtRplAll, Qt::LeftButton); break;
      case 'f': form_->close(); [[fallthrough]];
      case 'n': window_->findChild<QAction*>(QStringLiteral("CercMes"))->trigger(); break;
      default: qFatal("unknown click %c", c);
    }
  }

  // Every click, each one waited for; with `on_worker`, each one must have
  // started work on the runner's worker.
  bool ClickAll(bool on_worker = false) {
    for (const char* c = s_.clicks; *c != '\0'; ++c) {
      const int started = worker_jobs_;
      Click(*c);
      if (!WaitForWork(*window_)) return false;
      if (on_worker && worker_jobs_ != started + 1) return false;
    }
    return true;
  }

  [[nodiscard]] Outcome outcome() const {
    const molvek::SearchState& state = program_.Search;
    return {ToQString(pane_->text()),    pane_->selectionStart(), pane_->selectionLength(),  dialogs_.Messages(),
            ToQString(state.SearchText), Shown(state.Range),      Shown(state.LeftSelection)};
  }

 private:
  void Fill() {
    if (!form_) return;
    const Fields& f = s_.fields;
    form_->IdMot->setText(f.what);
    Check(form_->OpMjMn, f.match_case);
    Check(form_->OpRegex, f.regex);
    if (form_->OpWord->isEnabled()) Check(form_->OpWord, f.whole_word);
    Check(form_->OpSelec, f.on_selection_only);
    Check(form_->OpRpl, f.replace);
    form_->EdRpl->setText(f.with);
    form_->IdFi->setText(f.end);
    form_->IdRF->setText(f.end_with);
  }

  const Scenario& s_;
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
  Pane* pane_ = nullptr;
  FFind* form_ = nullptr;
  int worker_jobs_ = 0;  // jobs started on the runner's worker
};

// A threshold below every text here: each click runs on the worker.
constexpr std::int64_t kLowThreshold = 8;

Text Words() {
  Text text;
  for (int i = 0; i < 40; ++i) {
    text += i % 3 ? u"cat concat Cat, " : u"[[CAT]] catalogue-cat ";
    if (i % 5 == 4) text += u"\r\n";
  }
  return text;
}

bool IsReadOnly(Pane& pane) { return qobject_cast<QsciScintilla*>(pane.editorWidget())->isReadOnly(); }

// The editor document the pane shows.
long DocumentOf(Pane& pane) {
  return qobject_cast<QsciScintilla*>(pane.editorWidget())->SendScintilla(QsciScintilla::SCI_GETDOCPOINTER);
}

// The units before the editor's caret, counted from its bytes, not through
// the pane's index of positions.
std::int64_t UnitsBeforeCaret(Pane& pane) {
  auto* editor = qobject_cast<QsciScintilla*>(pane.editorWidget());
  const auto caret = static_cast<std::size_t>(editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
  const auto* bytes = reinterpret_cast<const char*>(editor->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
  return static_cast<std::int64_t>(molvek::FromStored(std::string_view(bytes, caret)).size());
}

// What the pane holds: its stored bytes (the exact text, every CR and LF
// lone or in a line break), its selection, and where its caret is.
struct Held {
  std::string bytes;
  std::int64_t selection_start = 0;
  std::int64_t selection_length = 0;
  std::int64_t caret = 0;
};
Held HeldBy(Pane& pane) {
  return {pane.storedBytes(), pane.selectionStart(), pane.selectionLength(), UnitsBeforeCaret(pane)};
}
QByteArray Shown(const Held& held) {
  return QByteArray::fromStdString(held.bytes).toPercentEncoding() +
         QStringLiteral(" selected %1+%2, caret after %3")
             .arg(held.selection_start)
             .arg(held.selection_length)
             .arg(held.caret)
             .toUtf8();
}

// Ends once the worker thread has ended, without letting the GUI thread
// take what it posted; false when it still runs after 20 s.
bool WorkerEndedUnseen(OperationRunner& runner) {
  for (int ms = 0; ms < 20000 && runner.isWorkerRunning(); ++ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return !runner.isWorkerRunning();
}

// Long lines shown in rows, and position checkpoints every few bytes, for
// the panes made while it lives, so that small texts have both.
class SmallRowsAndBlocks {
 public:
  explicit SmallRowsAndBlocks(bool rows) {
    if (rows) molvek::PaneEditor::setSoftRows({64, 16});
    molvek::PaneEditor::setPositionBlock(32);
  }
  ~SmallRowsAndBlocks() {
    molvek::PaneEditor::setSoftRows(molvek::SoftRows{});
    molvek::PaneEditor::setPositionBlock(molvek::PositionIndex::kBlock);
  }
  SmallRowsAndBlocks(const SmallRowsAndBlocks&) = delete;
  SmallRowsAndBlocks& operator=(const SmallRowsAndBlocks&) = delete;
};

Fields ReplaceAllOf(QString what, QString with, bool regex = false, bool on_selection_only = false) {
  Fields f{std::move(what)};
  f.regex = regex;
  f.on_selection_only = on_selection_only;
  f.replace = true;
  f.with = std::move(with);
  return f;
}

}  // namespace

Q_DECLARE_METATYPE(Scenario)

class TestFindRunner : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { molvek::testing::CloseVisibleWindows(); }
  void givesWhatTheRunAtOnceGives_data();
  void givesWhatTheRunAtOnceGives();
  void cancelLeavesThePaneTheSelectionAndTheState_data();
  void cancelLeavesThePaneTheSelectionAndTheState();
  void replaceAllIsUndoneInOneStep();
  void bigReplaceAllIsShownAsANewDocument_data();
  void bigReplaceAllIsShownAsANewDocument();
  void typingAroundABigReplaceAllIsUndoneInOrder();
  void cancelBeforeOrAfterTheDocumentIsFilled_data();
  void cancelBeforeOrAfterTheDocumentIsFilled();
};

void TestFindRunner::givesWhatTheRunAtOnceGives_data() {
  QTest::addColumn<Scenario>("scenario");
  const Text words = Words();
  const Text numbers = u"a1 b22 c333\r\nd4 e55 f666\r\n";
  QTest::newRow("find, next, wrap") << Scenario{words, {600, 0}, false, {"cat"}, "onnnn"};
  QTest::newRow("find next after closing") << Scenario{words, {0, 0}, false, {"Cat", true}, "onf"};
  QTest::newRow("case sensitive in Text2") << Scenario{words, {5, 3}, true, {"CAT", true}, "onn"};
  QTest::newRow("whole word to the end") << Scenario{words, {700, 0}, false, {"cat", false, true}, "onnnnnnn"};
  QTest::newRow("not found") << Scenario{words, {3, 4}, false, {"dog"}, "on"};
  QTest::newRow("not found, case sensitive") << Scenario{words, {3, 4}, false, {"DOG", true}, "o"};
  QTest::newRow("empty search text") << Scenario{
      words, {3, 4}, false, {"", false, false, false, false, true, "x"}, "oa"};
  QTest::newRow("replace one, then next")
      << Scenario{words, {0, 0}, false, {"cat", false, false, false, false, true, "dog"}, "oonnf"};
  QTest::newRow("replace to the end marker")
      << Scenario{words, {0, 0}, false, {"[[", false, false, false, false, true, "<", " ]] ", ">"}, "oon"};
  QTest::newRow("on selection only walks and wraps")
      << Scenario{words, {30, 60}, false, {"cat", false, false, false, true}, "oooooooo"};
  QTest::newRow("on selection only, replacing")
      << Scenario{words, {30, 60}, false, {"cat", false, false, false, true, true, "tiger"}, "oooooo"};
  QTest::newRow("replace all") << Scenario{
      words, {9, 0}, false, {"cat", false, false, false, false, true, "dog"}, "an"};
  QTest::newRow("replace all, whole word, case")
      << Scenario{words, {0, 0}, false, {"cat", true, true, false, false, true, "x"}, "a"};
  QTest::newRow("replace all to end markers")
      << Scenario{words, {0, 0}, true, {"[[", false, false, false, false, true, "(", "]]", ")"}, "a"};
  QTest::newRow("replace all on selection only, twice")
      << Scenario{words, {40, 200}, false, {"cat", false, false, false, true, true, "lynx"}, "aa"};
  QTest::newRow("replace all, nothing found")
      << Scenario{words, {2, 2}, false, {"dog", false, false, false, false, true, "cat"}, "a"};
  QTest::newRow("regex find and next") << Scenario{
      numbers, {0, 0}, false, {"[a-z](\\d+)", false, false, true}, "onnnnnnn"};
  QTest::newRow("regex replace one") << Scenario{
      numbers, {0, 0}, false, {"([a-z])(\\d+)", false, false, true, false, true, "$2$1"}, "ooo"};
  QTest::newRow("regex replace all on selection only")
      << Scenario{numbers, {3, 14}, false, {"\\d+", false, false, true, true, true, "<$0>"}, "a"};
  QTest::newRow("regex fault") << Scenario{
      numbers, {1, 1}, false, {"(a", false, false, true, false, true, "x"}, "oa"};
}

void TestFindRunner::givesWhatTheRunAtOnceGives() {
  QFETCH(Scenario, scenario);
  Run at_once(scenario, OperationRunner::kThreshold);
  QVERIFY(at_once.ready());
  HoldWork(at_once.window());  // a job on the worker thread would never end
  QVERIFY(at_once.ClickAll());
  const Outcome expected = at_once.outcome();

  Run on_worker(scenario, kLowThreshold);
  QVERIFY(on_worker.ready());
  QVERIFY(on_worker.ClickAll(true));
  const Outcome got = on_worker.outcome();
  QCOMPARE(got.text, expected.text);
  QCOMPARE(got.selection_start, expected.selection_start);
  QCOMPARE(got.selection_length, expected.selection_length);
  QCOMPARE(got.messages, expected.messages);
  QCOMPARE(got.search_text, expected.search_text);
  QCOMPARE(got.range, expected.range);
  QCOMPARE(got.left_selection, expected.left_selection);
}

void TestFindRunner::cancelLeavesThePaneTheSelectionAndTheState_data() {
  QTest::addColumn<char>("click");
  QTest::addColumn<bool>("on_selection_only");
  QTest::newRow("OK, replacing") << 'o' << false;
  QTest::newRow("OK on selection only") << 'o' << true;
  QTest::newRow("Replace all") << 'a' << false;
  QTest::newRow("Replace all on selection only") << 'a' << true;
  QTest::newRow("Find next") << 'n' << false;
}

void TestFindRunner::cancelLeavesThePaneTheSelectionAndTheState() {
  QFETCH(char, click);
  QFETCH(bool, on_selection_only);
  const Text words = Words();
  Scenario s{words, {20, 100}, false, {"cat", false, false, false, on_selection_only, true, "dog"}, "o"};
  Run run(s, kLowThreshold);
  QVERIFY(run.ready());
  QVERIFY(run.ClickAll());  // one replacement: a range and a search text to keep
  const Outcome before = run.outcome();
  const int undo_before = run.pane().canUndo();
  run.form().IdMot->setText(QStringLiteral("concat"));
  run.form().EdRpl->setText(QStringLiteral("x"));

  HoldWork(run.window());
  run.Click(click);
  OperationRunner* runner = RunnerOf(run.window());
  QVERIFY(runner->isBusy());
  // While it runs: the Find window, Find next and Find word are off, the panes read-only.
  QVERIFY(!run.form().isEnabled());
  QVERIFY(!run.window().findChild<QAction*>(QStringLiteral("CercMes"))->isEnabled());
  QVERIFY(!run.window().findChild<QAction*>(QStringLiteral("OpCerc"))->isEnabled());
  QVERIFY(IsReadOnly(*run.window().text1()));
  QVERIFY(IsReadOnly(*run.window().text2()));
  run.Click('n');  // refused: no second job, nothing changes
  (void)QTest::qWaitFor([&] { return runner->progressDialog() != nullptr; }, 5000);
  molvek::WorkProgressDialog* dialog = runner->progressDialog();
  QVERIFY(dialog);
  QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
  QVERIFY(!runner->isBusy());
  QVERIFY(WaitForWork(run.window()));

  QCOMPARE(run.outcome().text, before.text);
  QCOMPARE(run.outcome().selection_start, before.selection_start);
  QCOMPARE(run.outcome().selection_length, before.selection_length);
  QCOMPARE(run.outcome().messages, before.messages);
  QCOMPARE(run.outcome().search_text, before.search_text);
  QCOMPARE(run.outcome().range, before.range);
  QCOMPARE(run.outcome().left_selection, before.left_selection);
  QCOMPARE(int(run.pane().canUndo()), undo_before);
  QVERIFY(run.form().isEnabled());
  QVERIFY(!IsReadOnly(run.pane()));

  // The same click let through now does its work.
  runner->setWorkerGate({});
  run.Click(click);
  QVERIFY(WaitForWork(run.window()));
  QVERIFY(run.outcome().text != before.text);
}

void TestFindRunner::replaceAllIsUndoneInOneStep() {
  const Text words = Words();
  Scenario s{words, {0, 0}, false, {"cat", false, false, false, false, true, "dog"}, "a"};
  Run run(s, kLowThreshold);
  QVERIFY(run.ready());
  QVERIFY(run.ClickAll());
  QVERIFY(run.pane().text() != words);
  QCOMPARE(run.dialogs().Messages().size(), 1);
  run.pane().undo();
  QCOMPARE(run.pane().text(), words);
}

void TestFindRunner::bigReplaceAllIsShownAsANewDocument_data() {
  QTest::addColumn<Scenario>("scenario");
  QTest::addColumn<bool>("new_document");  // the edit is longer than the threshold
  QTest::addColumn<bool>("rows");          // lines of more than 64 bytes are shown in rows
  const Text words = Words();
  const Text lines = u"one\r\ntwo\rX\nthree\r\nfour\rX\nfive\rX\nsix\r\nseven";
  auto row = [](const char* name, Scenario s, bool new_document, bool rows = false) {
    QTest::newRow(name) << s << new_document << rows;
  };
  // Characters of two, three and four bytes: positions and units differ.
  Text accented = words;
  for (std::size_t at = 0; (at = accented.find(u"concat", at)) != Text::npos; at += 6)
    accented.replace(at, 6, u"c\u00F6n\u20ACa\U0001F600");
  row("the whole text", {words, {9, 0}, false, ReplaceAllOf("cat", "tiger")}, true);
  row("a text of many-byte characters", {accented, {9, 0}, false, ReplaceAllOf("cat", "t\u00EFger")}, true);
  row("in Text2, to nothing", {words, {0, 0}, true, ReplaceAllOf("Cat", "")}, true);
  row("on selection only", {words, {40, 200}, false, ReplaceAllOf("cat", "lynx", false, true)}, true);
  row("a pattern", {words, {0, 0}, false, ReplaceAllOf("c(a)t", "<$1$0>", true)}, true);
  row("lone CRs and LFs brought together", {lines, {0, 0}, false, ReplaceAllOf("X", "")}, true);
  row("line breaks parted before their LF", {lines, {0, 0}, false, ReplaceAllOf("\\r", "|", true)}, true);
  row("line breaks parted after their CR", {lines, {0, 0}, false, ReplaceAllOf("\\n", "|", true)}, true);
  row("the whole text, in rows", {words, {9, 0}, false, ReplaceAllOf("cat", "tiger")}, true, true);
  row("many-byte characters in rows", {accented, {9, 0}, false, ReplaceAllOf("Cat", "t\u00EFger")}, true, true);
  row("a pattern in Text2, in rows", {words, {0, 0}, true, ReplaceAllOf("c(a)t", "<$1$0>", true)}, true, true);
  row("lines joined into rows", {lines + lines + lines, {0, 0}, false, ReplaceAllOf("\\r?\\n", "", true)}, true,
      true);
  Text long_text;
  for (int i = 0; i < 400; ++i) long_text += accented;
  row("a long text, converted in parts", {long_text, {0, 0}, false, ReplaceAllOf("cat", "t\u00EFger")}, true);
  row("a short edit of a big pane", {words + u"zebra", {0, 0}, false, ReplaceAllOf("zebra", "okapi")}, false);
  row("nothing found", {words, {2, 2}, false, ReplaceAllOf("dog", "cat")}, false);
}

// The same click at once on a small pane and through the worker: the same
// pane after it, and after one undo (the text before, the caret after the
// replaced text); one redo gives the same bytes.
void TestFindRunner::bigReplaceAllIsShownAsANewDocument() {
  QFETCH(Scenario, scenario);
  QFETCH(bool, new_document);
  QFETCH(bool, rows);
  const SmallRowsAndBlocks small(rows);
  scenario.clicks = "a";
  Run at_once(scenario, OperationRunner::kThreshold);
  QVERIFY(at_once.ready());
  Run on_worker(scenario, kLowThreshold);
  QVERIFY(on_worker.ready());
  const long document_before = DocumentOf(on_worker.pane());
  const int live = molvek::PaneDocument::LiveCount();
  QVERIFY(at_once.ClickAll());
  QVERIFY(on_worker.ClickAll(true));
  QCOMPARE(DocumentOf(on_worker.pane()) != document_before, new_document);
  QCOMPARE(molvek::PaneDocument::LiveCount(), live);
  QCOMPARE(on_worker.dialogs().Messages(), at_once.dialogs().Messages());
  QCOMPARE(on_worker.outcome().range, at_once.outcome().range);
  QCOMPARE(on_worker.outcome().left_selection, at_once.outcome().left_selection);
  const Held done = HeldBy(on_worker.pane());
  QCOMPARE(Shown(done), Shown(HeldBy(at_once.pane())));
  QCOMPARE(on_worker.pane().lineCount(), at_once.pane().lineCount());

  on_worker.pane().undo();
  at_once.pane().undo();
  QCOMPARE(Shown(HeldBy(on_worker.pane())), Shown(HeldBy(at_once.pane())));
  if (new_document) QVERIFY(on_worker.pane().text() == scenario.text);
  // The redo of a new document gives back the selection it had when it was
  // undone (a whole-text step); that of the edit, the caret after the edit.
  on_worker.pane().redo();
  at_once.pane().redo();
  Held expected = new_document ? done : HeldBy(at_once.pane());
  expected.bytes = at_once.pane().storedBytes();
  QCOMPARE(Shown(HeldBy(on_worker.pane())), Shown(expected));
}

// Typing before a big "Replace all" and after it, then undoing and redoing
// all of it: each step gives the text the edit made at once gives.
void TestFindRunner::typingAroundABigReplaceAllIsUndoneInOrder() {
  const Scenario s{Words(), {0, 0}, false, ReplaceAllOf("cat", "tiger"), "a"};
  Run at_once(s, OperationRunner::kThreshold);
  Run on_worker(s, kLowThreshold);
  QVERIFY(at_once.ready() && on_worker.ready());
  std::vector<QString> steps;
  for (Run* run : {&at_once, &on_worker}) {
    QTest::keyClicks(run->pane().editorWidget(), QStringLiteral("Start "));
    QVERIFY(run->ClickAll(run == &on_worker));
    QTest::keyClicks(run->pane().editorWidget(), QStringLiteral(" end"));
  }
  QVERIFY(ToQString(at_once.pane().text()).startsWith(QStringLiteral("Start ")));
  QVERIFY(ToQString(at_once.pane().text()).contains(QStringLiteral("tiger end")));
  for (const bool undo : {true, true, true, false, false, false}) {
    for (Run* run : {&at_once, &on_worker}) undo ? run->pane().undo() : run->pane().redo();
    QCOMPARE(ToQString(on_worker.pane().text()), ToQString(at_once.pane().text()));
    steps.push_back(ToQString(at_once.pane().text()));
  }
  // Undone: " end", then the Replace all, then "Start "; redone the other way.
  const QString tiger = QStringLiteral("tiger");
  QVERIFY(steps[0].contains(tiger) && !steps[0].contains(QStringLiteral(" end")));
  QVERIFY(steps[1].startsWith(QStringLiteral("Start ")) && !steps[1].contains(tiger));
  QCOMPARE(steps[2], ToQString(s.text));
  QCOMPARE(steps[3], steps[1]);
  QCOMPARE(steps[4], steps[0]);
  QVERIFY(steps[5].contains(QStringLiteral("tiger end")));
}

void TestFindRunner::cancelBeforeOrAfterTheDocumentIsFilled_data() {
  QTest::addColumn<bool>("filled");
  QTest::newRow("before the document is filled") << false;
  QTest::newRow("after the document is filled") << true;
}

// Cancel while a big "Replace all" runs, before the worker starts or once it
// has made the new document and posted it: the pane, its selection, bytes
// and undo stay, and the document is let go of.
void TestFindRunner::cancelBeforeOrAfterTheDocumentIsFilled() {
  QFETCH(bool, filled);
  const Scenario s{Words(), {20, 7}, false, ReplaceAllOf("cat", "tiger"), "a"};
  Run run(s, kLowThreshold);
  QVERIFY(run.ready());
  const Held before = HeldBy(run.pane());
  const bool could_undo = run.pane().canUndo();
  const long document = DocumentOf(run.pane());
  const int live = molvek::PaneDocument::LiveCount();
  auto release = std::make_shared<std::atomic<bool>>(false);
  HoldWork(run.window(), release);
  run.Click('a');
  OperationRunner* runner = RunnerOf(run.window());
  QVERIFY(runner->isBusy());
  QCOMPARE(molvek::PaneDocument::LiveCount(), live + 1);
  (void)QTest::qWaitFor([&] { return runner->progressDialog() != nullptr; }, 5000);
  QVERIFY(runner->progressDialog());
  if (filled) {
    release->store(true);
    QVERIFY(WorkerEndedUnseen(*runner));
    QCOMPARE(molvek::PaneDocument::LiveCount(), live + 1);  // filled, waiting to be shown
  }
  QTest::mouseClick(runner->progressDialog()->findChild<QPushButton*>(), Qt::LeftButton);
  QVERIFY(WaitForWork(run.window()));
  QTest::qWait(20);  // anything the worker might still post
  QCOMPARE(molvek::PaneDocument::LiveCount(), live);
  QCOMPARE(DocumentOf(run.pane()), document);
  QCOMPARE(Shown(HeldBy(run.pane())), Shown(before));
  QVERIFY(run.dialogs().Messages().isEmpty());
  QCOMPARE(run.pane().canUndo(), could_undo);
  QVERIFY(!run.pane().canRedo());
}

QTEST_MAIN(TestFindRunner)
#include "tst_find_runner.moc"
