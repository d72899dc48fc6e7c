// A pane holding one very long line, offscreen, for each size given: the
// time from setText to the pane painted, of a key typed at the end of the
// line and at the end of a row in its middle, each with the paint that
// follows, and the CPU the idle pane takes in three seconds. Targets: the
// paint within 1.5 times the operation's own time on the command line, a key
// under 16 ms, no CPU when idle.
//
// With --remove-returns: "Remove returns" of a Text1 of short lines in the
// real main window, from the click to Text2 painted, beside `molvek-text
// join-lines` on the same text (output to a file), best of three each.
//
// With --ways: a line of each size dropped into a pane, and pasted by a
// middle click, and a line of 16 KB made longer by typing, each followed by
// keys at its end; with rows, and side by side in one row (for lines up to
// 1 MB), as the drop and the middle click put it before they came in rows.
//
//   build/bench/bench_window_long_line [MB...]   (1 10 100 by default)
//   build/bench/bench_window_long_line --remove-returns   (MOLVEK_BENCH_MB, 100 by default)
//   build/bench/bench_window_long_line --ways [MB...]      (1 10 by default)
//   MOLVEK_SOFT_ROWS=THRESHOLD,ROW   rows for lines over THRESHOLD bytes,
//                                    ROW bytes each ("0,0": none, as before)
#include "bench/big_text.h"
#include "bench/qt_bench.h"
#include "platform/codec.h"
#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneEditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

using B = QsciScintillaBase;

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

void ChooseRows() {
  const QByteArray given = qgetenv("MOLVEK_SOFT_ROWS");
  if (given.isEmpty()) return;
  const QList<QByteArray> parts = given.split(',');
  molvek::SoftRows rows;
  rows.threshold = parts.value(0).toULongLong();
  rows.row = parts.value(1).toULongLong();
  if (rows.threshold == 0 || rows.row == 0) rows = {std::numeric_limits<std::size_t>::max(), 1};
  molvek::PaneEditor::setSoftRows(rows);
  std::printf("rows: over %zu bytes, %zu bytes each\n", rows.threshold, rows.row);
}

// Types a key with the caret at byte `position`; the time until it is painted.
long long KeyAt(molvek::Pane& pane, molvek::bench::PaintCounter& counter, std::intptr_t position) {
  auto* editor = static_cast<molvek::PaneEditor*>(pane.editorWidget());
  if (editor->sci(B::SCI_GETCURRENTPOS) != position) editor->sci(B::SCI_GOTOPOS, position);
  // The paints of the move and of the key before are over before the key.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QElapsedTimer timer;
  timer.start();
  const int before = counter.paints;
  molvek::bench::TypeKey(pane.editorWidget(), Qt::Key_X, "x");
  molvek::bench::WaitForPaint(counter, before);
  return timer.elapsed();
}

void MeasureLine(double megabytes) {
  molvek::Text line;
  const char16_t* words[] = {u"alpha ", u"beta ", u"caf\u00e9 ", u"delta ", u"12345 "};
  for (std::size_t i = 0; line.size() < static_cast<std::size_t>(megabytes * 1e6); ++i) line += words[i % 5];
  molvek::Pane pane;
  pane.resize(640, 240);
  pane.show();
  molvek::bench::PaintCounter counter;
  pane.editorWidget()->findChild<QWidget*>()->installEventFilter(&counter);
  QCoreApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  const int before = counter.paints;
  pane.setText(line);
  molvek::bench::WaitForPaint(counter, before);
  std::printf("%g MB: setText of one line, painted: %lld ms\n", megabytes,
              static_cast<long long>(timer.elapsed()));

  auto* editor = static_cast<molvek::PaneEditor*>(pane.editorWidget());
  std::printf("%g MB: a key at its end, painted:", megabytes);
  for (int k = 0; k < 5; ++k) std::printf(" %lld ms", KeyAt(pane, counter, editor->byteLength()));
  std::printf("\n");
  if (!editor->softBreaks().empty()) {
    const std::int64_t middle = editor->softBreaks()[editor->softBreaks().size() / 2];
    std::printf("%g MB: a key at the end of a row in the middle, painted:", megabytes);
    for (int k = 0; k < 5; ++k) std::printf(" %lld ms", KeyAt(pane, counter, middle + k));
    std::printf("\n");
  }
  // Idle: the caret blinks and nothing else happens.
  const double cpu_before = CpuMs();
  timer.restart();
  QEventLoop idle;
  QTimer::singleShot(3000, &idle, &QEventLoop::quit);
  idle.exec();
  std::printf("%g MB: idle for %lld ms: %.0f ms of CPU\n", megabytes, static_cast<long long>(timer.elapsed()),
              CpuMs() - cpu_before);
  std::fflush(stdout);
}

// A long line dropped or pasted by a middle click into "[]" (rows on: in
// rows; off: in one row, as the editor's own drop and paste put it, which is
// what a middle click gave before it came in rows and what a drop gives with
// rows off), then keys at its end; and a line of 16 KB made longer by keys,
// then keys at its end.
void MeasureWaysIn(double megabytes, bool rows) {
  const molvek::SoftRows chosen = molvek::PaneEditor::softRows();
  if (!rows) molvek::PaneEditor::setSoftRows({std::numeric_limits<std::size_t>::max(), 1});
  const char* label = rows ? "rows" : "one row";
  molvek::Text line;
  const char16_t* words[] = {u"alpha ", u"beta ", u"caf\u00e9 ", u"delta ", u"12345 "};
  for (std::size_t i = 0; line.size() < static_cast<std::size_t>(megabytes * 1e6); ++i) line += words[i % 5];
  for (const bool middle : {false, true}) {
    molvek::Pane pane;
    pane.resize(640, 240);
    pane.show();
    molvek::bench::PaintCounter counter;
    pane.editorWidget()->findChild<QWidget*>()->installEventFilter(&counter);
    pane.setText(u"[]");
    QCoreApplication::processEvents();
    auto* editor = static_cast<molvek::PaneEditor*>(pane.editorWidget());
    const QPoint point(static_cast<int>(editor->sci(B::SCI_POINTXFROMPOSITION, 0, 1)),
                       static_cast<int>(editor->sci(B::SCI_POINTYFROMPOSITION, 0, 1)) + 4);
    QMimeData data;
    data.setText(molvek::ToQString(line));
    QElapsedTimer timer;
    timer.start();
    const int before = counter.paints;
    if (!middle || !editor->pasteSelectionInRows(&data, point)) {
      QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(editor->viewport(), &enter);
      QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(editor->viewport(), &move);
      QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(editor->viewport(), &drop);
    }
    molvek::bench::WaitForPaint(counter, before);
    std::printf("%s, %g MB %s, painted: %lld ms (%lld bytes, %lld editor lines); a key at its end, painted:",
                label, megabytes, middle ? "pasted by a middle click" : "dropped",
                static_cast<long long>(timer.elapsed()), static_cast<long long>(editor->byteLength()),
                static_cast<long long>(editor->sci(B::SCI_GETLINECOUNT)));
    // The drop leaves the text selected: the keys go after it, not over it.
    editor->sci(B::SCI_GOTOPOS, editor->byteLength() - 1);
    const std::int64_t length = pane.length();
    for (int k = 0; k < 5; ++k) std::printf(" %lld ms", KeyAt(pane, counter, editor->byteLength() - 1));
    std::printf("%s\n", pane.length() == length + 5 ? "" : " (not typed)");
    std::fflush(stdout);
  }
  {
    molvek::Pane pane;
    pane.resize(640, 240);
    pane.show();
    molvek::bench::PaintCounter counter;
    pane.editorWidget()->findChild<QWidget*>()->installEventFilter(&counter);
    pane.setText(molvek::TextView(line).substr(0, (std::size_t{16} << 10) - 8));
    QCoreApplication::processEvents();
    auto* editor = static_cast<molvek::PaneEditor*>(pane.editorWidget());
    editor->sci(B::SCI_GOTOPOS, editor->byteLength());
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < 64; ++k) molvek::bench::TypeKey(pane.editorWidget(), Qt::Key_X, "x");
    const int before = counter.paints;
    molvek::bench::WaitForPaint(counter, before);
    std::printf(
        "%s, a line of 16 KB less 8 bytes, 64 keys typed at its end: %lld ms; a key at its end then, "
        "painted:",
        label, static_cast<long long>(timer.elapsed()));
    for (int k = 0; k < 5; ++k) std::printf(" %lld ms", KeyAt(pane, counter, editor->byteLength()));
    std::printf("\n");
    std::fflush(stdout);
  }
  molvek::PaneEditor::setSoftRows(chosen);
}

class NoDialogs : public molvek::Dialogs {
 public:
  QString AskInput(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  void ShowMessage(QWidget*, const QString& message, const QString&) override {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(message));
    std::abort();
  }
  QString ChooseFile(QWidget*, molvek::FileDialogMode, const QString&) override { return {}; }
};

// The peer: molvek-text join-lines on the text's file, into a file.
double PeerMs(const QString& source, const QString& output) {
  QString program = qEnvironmentVariable("MOLVEK_TEXT");
  if (program.isEmpty()) program = QCoreApplication::applicationDirPath() + "/../bin/molvek-text";
  QProcess process;
  process.setStandardOutputFile(output);
  QElapsedTimer timer;
  timer.start();
  process.start(program, {"join-lines", source});
  if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
    std::fprintf(stderr, "%s join-lines failed\n", qPrintable(program));
    std::exit(1);
  }
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void MeasureRemoveReturns() {
  const molvek::Text text = molvek::bench::ShortLines(molvek::bench::TextSizeFromEnvironment());
  QTemporaryDir dir;
  const QString source = dir.filePath("text1.txt");
  {
    QFile file(source);
    const std::string utf8 = molvek::EncodeUtf8(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(utf8.data(), static_cast<qint64>(utf8.size())) < 0) {
      std::fprintf(stderr, "can't write %s\n", qPrintable(source));
      std::exit(1);
    }
  }
  NoDialogs dialogs;
  molvek::ProgramState program;
  auto window = std::make_unique<molvek::FFrm>(dialogs, program);
  window->show();
  window->text1()->setText(text);
  QCoreApplication::processEvents();
  auto* runner = window->findChild<molvek::OperationRunner*>();
  molvek::bench::PaintCounter counter;
  window->text2()->editorWidget()->findChild<QWidget*>()->installEventFilter(&counter);
  std::printf("Remove returns of %zu characters of short lines:\n", text.size());
  double best_window = 1e18;
  double best_peer = 1e18;
  double best_set = 1e18;
  for (int run = 0; run < 3; ++run) {
    window->text2()->setText(molvek::TextView());
    QCoreApplication::processEvents();
    bool written = false;
    const auto connection = QObject::connect(window->text2(), &molvek::Pane::textChanged, [&] { written = true; });
    QElapsedTimer timer;
    timer.start();
    window->findChild<QAction*>(QStringLiteral("OpLin(6)"))->trigger();
    while (!written || runner->isBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    const int before = counter.paints;
    molvek::bench::WaitForPaint(counter, before);
    const double window_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    const molvek::Text joined = window->text2()->text();
    const double peer_ms = PeerMs(source, dir.filePath("joined.txt"));
    // What any result of that size costs to get into the pane: short lines
    // of the same length, set and painted.
    const molvek::Text same_size = molvek::bench::ShortLines(static_cast<std::size_t>(window->text2()->length()));
    // Text2 emptied, then `text` set into it: ms to painted.
    const auto set_and_paint_ms = [&](molvek::TextView text) {
      window->text2()->setText(molvek::TextView());
      QCoreApplication::processEvents();
      timer.restart();
      const int before_set = counter.paints;
      window->text2()->setText(text);
      molvek::bench::WaitForPaint(counter, before_set);
      return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    const double set_ms = set_and_paint_ms(same_size);
    // And the result itself set again: the rows' share of the window's time.
    const double line_ms = set_and_paint_ms(joined);
    std::printf(
        "  the window, click to Text2 painted: %.0f ms (%lld characters); molvek-text join-lines: %.0f ms; "
        "setText of short lines of that size, painted: %.0f ms, of the result itself: %.0f ms\n",
        window_ms, static_cast<long long>(same_size.size()), peer_ms, set_ms, line_ms);
    best_window = std::min(best_window, window_ms);
    best_peer = std::min(best_peer, peer_ms);
    best_set = std::min(best_set, set_ms);
  }
  std::printf("  best: %.0f ms against %.0f ms, ratio %.2f; less the setText of that size: %.0f ms, ratio %.2f\n",
              best_window, best_peer, best_window / best_peer, best_window - best_set,
              (best_window - best_set) / best_peer);
  window.reset();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ChooseRows();
  if (argc > 1 && QByteArray(argv[1]) == "--remove-returns") {
    MeasureRemoveReturns();
    return 0;
  }
  const bool ways = argc > 1 && QByteArray(argv[1]) == "--ways";
  std::vector<double> sizes;
  for (int i = ways ? 2 : 1; i < argc; ++i) sizes.push_back(std::atof(argv[i]));
  if (ways) {
    if (sizes.empty()) sizes = {1, 10};
    // In one row only up to 1 MB: a key at the end of one of 10 MB takes seconds.
    for (const double megabytes : sizes) {
      MeasureWaysIn(megabytes, true);
      if (megabytes <= 1) MeasureWaysIn(megabytes, false);
    }
    return 0;
  }
  if (sizes.empty()) sizes = {1, 10, 100};
  for (const double megabytes : sizes) MeasureLine(megabytes);
  return 0;
}
