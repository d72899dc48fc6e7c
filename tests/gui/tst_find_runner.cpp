// The Find window's OK and "Replace all", and "Find next", on a pane bigger
// than the runner's threshold (lowered here, so a modest text stands for a
// big one): they run on the runner's worker and give exactly what the run at
// once gives on the same text (a table of cases run both ways); the progress
// dialog shows and its Cancel leaves the pane, the selection and the search
// state as they were; the controls are locked meanwhile; one Ctrl+Z takes a
// Replace all back.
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

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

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

QTEST_MAIN(TestFindRunner)
#include "tst_find_runner.moc"
