// A 100 MB sort in the real main window (offscreen), through the sorting
// window's Ok and the window's OperationRunner, with a 10 ms timer on the
// event loop. It prints, for a run to its end: the gap of the click itself
// (the sorting window takes a view of Text1's bytes and an empty document
// for the result), the worst gap while the worker sorts (target 50 ms), and
// the gap of showing the result in Text2; and for runs cancelled at several moments: the time from the click
// of the dialog's Cancel to the panes being writable again (target 100 ms),
// and to the end of the worker thread (it stops at its next check and lets
// go of its copies of the text). Then, for an operation (upper case,
// Bt(1)), a sort, an "Open" of a file of the same text into the empty Text1
// and a "Save" of Text1: the worst gap of the event loop over the whole run,
// from the click to the result shown (target 50 ms), the time that takes, and
// the time of the first selection in the result afterwards. Last, the
// operation and the sort once more, each beside the same operation of
// molvek-text on the same text in a file (`upper FILE`, `sort FILE`, the
// output to a file), three rounds side by side, and beside the least the
// editor itself takes to hold that result: a QScintilla as it comes given
// the result's bytes (SCI_SETTEXT), which no pane can go under by much.
//
//   build/bench/bench_window_runner        (MOLVEK_BENCH_MB sets the size; 100 by default)
#include "bench/big_text.h"
#include "bench/window_bench.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/WorkProgressDialog.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/Fordre.h"
#include "workbench/pane/Pane.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The times, in ms since the start, at which a 10 ms timer fired.
struct Ticks {
  QElapsedTimer clock;
  std::vector<double> at;
  QTimer timer;
  Ticks() {
    clock.start();
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] { at.push_back(Now()); });
    timer.start();
  }
  [[nodiscard]] double Now() const { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }
  // The longest gap between two ticks that lies within [from, to].
  [[nodiscard]] double WorstGap(double from, double to) const {
    double worst = 0;
    for (std::size_t i = 1; i < at.size(); ++i) {
      if (at[i - 1] < from || at[i] > to) continue;
      worst = std::max(worst, at[i] - at[i - 1]);
    }
    return worst;
  }
  // The gap around the moment `t`.
  [[nodiscard]] double GapAround(double t) const {
    for (std::size_t i = 1; i < at.size(); ++i) {
      if (at[i - 1] <= t && t <= at[i]) return at[i] - at[i - 1];
    }
    return 0;
  }
};

void Spin(const std::function<bool()>& until) {
  while (!until()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

bool Writable(const molvek::Pane* pane) {
  return !qobject_cast<QsciScintilla*>(pane->editorWidget())->isReadOnly();
}

double MsSince(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// `molvek-text operation source > output`, timed from the start to the exit.
double CommandLineMs(const QString& operation, const QString& source, const QString& output) {
  QProcess process;
  process.setStandardOutputFile(output);
  QElapsedTimer clock;
  clock.start();
  process.start(QStringLiteral(MOLVEK_TEXT_PROGRAM), {operation, source});
  if (!process.waitForFinished(-1) || process.exitCode() != 0) {
    std::fprintf(stderr, "molvek-text %s failed\n", qPrintable(operation));
    std::exit(1);
  }
  return MsSince(clock);
}

// The editor as it comes taking `bytes` (SCI_SETTEXT), timed.
double EditorSetTextMs(const QByteArray& bytes) {
  QsciScintilla editor;
  editor.setUtf8(true);
  QElapsedTimer clock;
  clock.start();
  editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
  return MsSince(clock);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  molvek::bench::OnePathDialogs dialogs;
  molvek::ProgramState program;
  auto window = std::make_unique<molvek::FFrm>(dialogs, program);
  window->show();
  QCoreApplication::processEvents();
  auto* runner = window->findChild<molvek::OperationRunner*>();
  const molvek::Text text = molvek::bench::ShortLines(molvek::bench::TextSizeFromEnvironment());
  window->text1()->setText(text);
  std::printf("text: %zu characters, %lld lines; runner threshold %lld characters\n", text.size(),
              static_cast<long long>(window->text1()->lineCount()), static_cast<long long>(runner->threshold()));

  // Each run clicks Ok in the sorting window; `during` runs while the worker sorts.
  const auto sort_once = [&](const std::function<void(Ticks&)>& during) {
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      auto* ok = form->findChild<QPushButton*>(QStringLiteral("OkOrd"));
      Ticks ticks;
      window->text2()->setText(molvek::TextView());
      double written = -1;
      const auto connection =
          QObject::connect(window->text2(), &molvek::Pane::textChanged, [&] { written = ticks.Now(); });
      double ended = -1;
      const auto end_connection = QObject::connect(runner, &molvek::OperationRunner::busyChanged, [&](bool busy) {
        if (!busy) ended = ticks.Now();
      });
      QCoreApplication::processEvents();
      const double clicked = ticks.Now();
      ok->click();
      const double returned = ticks.Now();
      during(ticks);
      Spin([&] { return !runner->isBusy(); });
      QCoreApplication::processEvents();
      if (written >= 0) {
        std::printf(
            "  run to its end: %.0f ms; the click %.0f ms; worst gap while the worker "
            "sorted %.1f ms; the gap of writing Text2 %.0f ms\n",
            written - clicked, returned - clicked, ticks.WorstGap(returned + 15, ended - 1),
            ticks.GapAround(written));
      }
      QObject::disconnect(connection);
      QObject::disconnect(end_connection);
      form->close();
    });
    window->findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
  };

  std::printf("a sort to its end, 3 runs:\n");
  for (int run = 0; run < 3; ++run) sort_once([](Ticks&) {});

  std::printf("cancelled (from the click of Cancel to both panes writable again):\n");
  for (int wait_ms : {600, 900, 1200, 1500, 1800}) {
    sort_once([&](Ticks& ticks) {
      const double started = ticks.Now();
      Spin([&] { return ticks.Now() - started >= wait_ms || !runner->isBusy(); });
      molvek::WorkProgressDialog* progress = runner->progressDialog();
      if (progress == nullptr) {
        std::printf("  at %d ms: the sort had ended\n", wait_ms);
        return;
      }
      const int percent = progress->value();
      const double cancelled = ticks.Now();
      progress->findChild<QPushButton*>()->click();  // the dialog is gone once the work has ended
      Spin([&] { return !runner->isBusy() && Writable(window->text1()) && Writable(window->text2()); });
      const double usable = ticks.Now();
      Spin([&] { return !runner->isWorkerRunning(); });
      const double stopped = ticks.Now();
      std::printf(
          "  at %d ms (%d %% done): usable again after %.1f ms; the worker thread ended after %.1f ms; Text2 %s\n",
          wait_ms, percent, usable - cancelled, stopped - cancelled,
          window->text2()->length() == 0 ? "unchanged" : "CHANGED");
    });
  }

  // A whole job: from the click to the result shown, then the first selection in `shown`.
  const auto whole_run = [&](const char* what, const std::function<void()>& click, molvek::Pane* shown) -> double {
    Ticks ticks;
    QCoreApplication::processEvents();
    const double clicked = ticks.Now();
    ticks.at.push_back(clicked);  // the gap of the click itself counts
    click();
    Spin([&] { return !runner->isBusy(); });
    QCoreApplication::processEvents();
    const double ended = ticks.Now();
    ticks.at.push_back(ended);
    QElapsedTimer selecting;
    selecting.start();
    shown->setSelection(shown->length() / 2, 10);
    const double selected_ms = static_cast<double>(selecting.nsecsElapsed()) / 1e6;
    std::printf("  %s: click to result %.0f ms; worst gap %.0f ms; the first selection then %.0f ms\n", what,
                ended - clicked, ticks.WorstGap(clicked, ended), selected_ms);
    return ended - clicked;
  };
  std::printf("whole runs, 2 each (worst gap of the event loop from the click to the result shown):\n");
  QTemporaryDir dir;
  dialogs.path = dir.filePath("big.txt");
  for (int run = 0; run < 2; ++run) {
    window->text1()->setText(text);
    window->text2()->setText(molvek::TextView());
    whole_run(
        "operation Bt(1)", [&] { window->findChild<QPushButton*>(QStringLiteral("Bt(1)"))->click(); },
        window->text2());
    whole_run(
        "Save of Text1", [&] { window->findChild<QAction*>(QStringLiteral("OpFtx(3)"))->trigger(); },
        window->text1());
    window->text1()->setText(molvek::TextView());
    whole_run(
        "Open into the empty Text1", [&] { window->findChild<QAction*>(QStringLiteral("OpFtx(1)"))->trigger(); },
        window->text1());
    if (window->text1()->length() != static_cast<std::int64_t>(text.size())) std::abort();
    window->text2()->setText(molvek::TextView());
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      whole_run(
          "sort", [&] { form->findChild<QPushButton*>(QStringLiteral("OkOrd"))->click(); }, window->text2());
      form->close();
    });
    window->findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
  }

  // The last Save left the text in `dialogs.path`. Each round runs the job
  // in the window, then molvek-text, then the editor alone on its output.
  const QString output = dir.filePath("result.txt");
  const auto beside_command_line = [&](const char* what, const QString& operation,
                                       const std::function<double()>& job) {
    std::printf("beside the command line, 3 rounds (%s; molvek-text %s FILE > FILE; SCI_SETTEXT of its output):\n",
                what, qPrintable(operation));
    std::vector<double> window_ms;
    std::vector<double> command_ms;
    std::vector<double> editor_ms;
    for (int round = 0; round < 3; ++round) {
      window->text1()->setText(text);
      window->text2()->setText(molvek::TextView());
      window_ms.push_back(job());
      command_ms.push_back(CommandLineMs(operation, dialogs.path, output));
      QFile result(output);
      if (!result.open(QIODevice::ReadOnly)) std::abort();
      const QByteArray bytes = result.readAll();
      if (bytes.size() != static_cast<qsizetype>(window->text2()->storedView().size())) std::abort();
      editor_ms.push_back(EditorSetTextMs(bytes));
      std::printf("  molvek-text %.0f ms; the editor alone %.0f ms\n", command_ms.back(), editor_ms.back());
    }
    const double command = Median(command_ms);
    std::printf(
        "  medians: window %.0f ms, command line %.0f ms, ratio %.2f (target 1.5); the editor alone %.0f ms, "
        "ratio %.2f\n",
        Median(window_ms), command, Median(window_ms) / command, Median(editor_ms), Median(editor_ms) / command);
  };
  beside_command_line("Bt(1)", QStringLiteral("upper"), [&] {
    return whole_run(
        "operation Bt(1)", [&] { window->findChild<QPushButton*>(QStringLiteral("Bt(1)"))->click(); },
        window->text2());
  });
  beside_command_line("the sorting window's Ok", QStringLiteral("sort"), [&] {
    double ms = 0;
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      ms = whole_run(
          "sort", [&] { form->findChild<QPushButton*>(QStringLiteral("OkOrd"))->click(); }, window->text2());
      form->close();
    });
    window->findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
    return ms;
  });
  window.reset();
  return 0;
}
