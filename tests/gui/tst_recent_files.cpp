// File, Recent files in the real main window: the files opened and saved
// listed most recent first, kept in a settings file of the test's own, opened
// again when chosen, and a file that is gone taken off the list with a message.
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/recent_files.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using molvek::FFrm;
using molvek::SettingsRecentFilesStore;

namespace {

// Writes the bytes untranslated, so a "\r\n" in them reaches the disk as it is on every platform.
// A failed check here returns from Put alone: the test is marked failed, but its function runs on.
void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

// Qt Test calls init() before and cleanup() after each test slot, so every test has its own
// folder, settings file and window, and none depends on the order of the slots.
class TestRecentFiles : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void anOpenedFileIsListedAndKept();
  void choosingAnEntryOpensItAgain();
  void savedFilesAreListedMostRecentFirst();
  void theListOfAnEarlierRunIsShownAtStart();
  void aFileThatIsGoneLeavesTheListWithAMessage();

 private:
  void startWindow();
  QAction* FileEntry(int index) const {
    return window_->findChild<QAction*>(QStringLiteral("OpFtx(%1)").arg(index));
  }
  QMenu* RecentMenu() const { return window_->findChild<QMenu*>(QStringLiteral("OpRecent")); }
  // Captions are turned back to forward slashes, so that they compare equal to the paths file()
  // gives on Windows too.
  QStringList RecentEntries() const {
    QStringList captions;
    for (const QAction* a : RecentMenu()->actions()) captions << QDir::fromNativeSeparators(a->text());
    return captions;
  }
  QStringList Kept() const { return SettingsStore()->Load(); }
  // Each call makes a new store with its own QSettings on the same file. Qt lets such objects in
  // one process see each other's changes, so Kept() reads what the window's store saved, not what
  // the menu shows.
  std::shared_ptr<SettingsRecentFilesStore> SettingsStore() const {
    return std::make_shared<SettingsRecentFilesStore>(
        std::make_unique<QSettings>(settings_file_, QSettings::IniFormat));
  }
  QString file(const char* name) const { return dir_->filePath(QLatin1String(name)); }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
  std::unique_ptr<QTemporaryDir> dir_;
  QString settings_file_;
};

void TestRecentFiles::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  settings_file_ = dir_->filePath(QStringLiteral("settings/recent.ini"));
  startWindow();
}

// Also serves as a restart within a test: dialogs and program state are new, but settings_file_
// stays, so the kept list is all that carries over.
void TestRecentFiles::startWindow() {
  // The old window goes before the dialogs and state it was built on are replaced.
  window_.reset();
  dialogs_ = molvek::testing::ScriptedDialogs();
  program_ = molvek::ProgramState();
  // Set before the window is made, which shows the stored list from its start.
  program_.RecentStore = SettingsStore();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

void TestRecentFiles::cleanup() {
  window_.reset();
  dir_.reset();
}

void TestRecentFiles::anOpenedFileIsListedAndKept() {
  QVERIFY(!RecentMenu()->menuAction()->isEnabled());
  const QString path = file("one.txt");
  Put(path, "one\r\n");
  dialogs_.file_answers = {path};
  FileEntry(1)->trigger();
  QCOMPARE(RecentEntries(), QStringList{path});
  QVERIFY(RecentMenu()->menuAction()->isEnabled());
  QCOMPARE(Kept(), QStringList{path});
}

void TestRecentFiles::choosingAnEntryOpensItAgain() {
  const QString one = file("one.txt");
  const QString two = file("two.txt");
  Put(one, "one\r\n");
  Put(two, "two\r\n");
  // The answers are used in order, one for each trigger: one.txt is opened first, two.txt second,
  // so two.txt heads the list.
  dialogs_.file_answers = {one, two};
  FileEntry(1)->trigger();
  FileEntry(1)->trigger();
  QCOMPARE(RecentEntries(), QStringList({two, one}));

  // Entry 1 is one.txt, the older of the two.
  RecentMenu()->actions().at(1)->trigger();
  // Opening adds to the end of text 1, so the third piece is the second reading of one.txt.
  QTRY_COMPARE(window_->text1()->text(), molvek::Text(u"one\r\ntwo\r\none\r\n"));
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + one);
  // The chosen entry moves to the front and is not listed twice.
  QCOMPARE(RecentEntries(), QStringList({one, two}));
  QCOMPARE(Kept(), QStringList({one, two}));
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestRecentFiles::savedFilesAreListedMostRecentFirst() {
  const QString one = file("saved1.txt");
  const QString two = file("saved2.txt");
  // Text 2 stays empty, and saving it must still create and list a file.
  window_->text1()->setText(u"a");
  dialogs_.file_answers = {one, two};
  FileEntry(3)->trigger();  // Save text 1
  FileEntry(2)->trigger();  // Save text 2
  QVERIFY(QFile::exists(one) && QFile::exists(two));
  QCOMPARE(RecentEntries(), QStringList({two, one}));
  QCOMPARE(Kept(), QStringList({two, one}));
  // A save that fails is not listed.
  dialogs_.file_answers = {file("no such folder/x.txt")};
  FileEntry(3)->trigger();
  // The count runs from the window's start, so the two good saves gave no message.
  QCOMPARE(dialogs_.Messages().size(), 1);
  QCOMPARE(RecentEntries(), QStringList({two, one}));
}

void TestRecentFiles::theListOfAnEarlierRunIsShownAtStart() {
  const QString one = file("one.txt");
  Put(one, "one\r\n");
  // other.txt is never created: a missing file stays listed until it is chosen.
  SettingsStore()->Save({one, file("other.txt")});
  startWindow();
  QCOMPARE(RecentEntries(), QStringList({one, file("other.txt")}));
  QCOMPARE(RecentMenu()->actions().at(0)->objectName(), QStringLiteral("RecentFile(0)"));
  RecentMenu()->actions().at(0)->trigger();
  QTRY_COMPARE(window_->text1()->text(), molvek::Text(u"one\r\n"));
}

void TestRecentFiles::aFileThatIsGoneLeavesTheListWithAMessage() {
  const QString gone = file("gone.txt");
  const QString kept = file("kept.txt");
  Put(gone, "gone\r\n");
  Put(kept, "kept\r\n");
  dialogs_.file_answers = {kept, gone};
  FileEntry(1)->trigger();
  FileEntry(1)->trigger();
  QVERIFY(QFile::remove(gone));
  // Replaces what the two opens left, so that any change by the failed open would show.
  window_->text1()->setText(u"before");

  // gone.txt was opened last, so it is entry 0.
  RecentMenu()->actions().at(0)->trigger();
  QTRY_COMPARE(dialogs_.Messages().size(), 1);
  QVERIFY(dialogs_.Messages().at(0).contains(QDir::toNativeSeparators(gone)));
  QVERIFY(dialogs_.Messages().at(0).startsWith(QStringLiteral("Recent files: ")));
  QCOMPARE(window_->text1()->text(), molvek::Text(u"before"));
  QCOMPARE(RecentEntries(), QStringList{kept});
  QCOMPARE(Kept(), QStringList{kept});
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
