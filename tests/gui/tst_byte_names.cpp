// Names that are not valid UTF-8, made with the system's own calls: the file
// dialog lists them (with U+FFFD for each bad byte), enters such a folder,
// and the main window opens and saves such a file by its real bytes, through
// the real dialog, without touching any other name.
#include "platform/path_text.h"
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "tests/gui/support/window_helpers.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FDlgFs.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/FolderList.h"
#include "workbench/pane/Pane.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using molvek::FDlgFs;
using molvek::FileDialogMode;
using molvek::PathToQString;
using molvek::testing::ScriptedDialogs;

namespace {

const std::string kBadFile = "bad\xFFname.txt";  // shown "bad\uFFFDname.txt"
const std::string kBadFolder = "d\xFEir";        // shown "d\uFFFDir"
const QString kShownBadFile = QString::fromUtf8("bad\uFFFDname.txt");
const QString kShownBadFolder = QString::fromUtf8("d\uFFFDir");

bool WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool wrote = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && wrote;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return "(unreadable)";
  char block[4096];
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

// The names in a folder, as bytes.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(dir);
  }
  return names;
}

template <typename T>
T* Child(QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(QString::fromLatin1(name));
  if (!child) qFatal("no control %s", name);
  return child;
}

QListWidget* Files(QWidget* d) { return Child<QListWidget>(d, "LFtxs(0)"); }
QListWidget* Folders(QWidget* d) { return Child<QListWidget>(d, "LDirs"); }
QLineEdit* FileBox(QWidget* d) { return Child<QLineEdit>(d, "IdFtx"); }

QStringList Texts(QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text().trimmed();
  return texts;
}

void Click(QListWidget* list, const QString& shown) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().trimmed() != shown) continue;
    list->scrollToItem(list->item(i));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
    return;
  }
  QFAIL(qPrintable("no entry " + shown));
}

// Runs `steps` while `dialog` is shown by `show`; a dialog the steps leave
// open is cancelled, so a failing test can't hang.
QString WhileShown(FDlgFs& dialog, const std::function<void(FDlgFs*)>& steps,
                   const std::function<QString()>& show) {
  QTimer::singleShot(0, &dialog, [&] {
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    steps(&dialog);
    if (dialog.isVisible()) dialog.reject();
  });
  return show();
}

// The dialog service of these tests: the real file dialog, in the scratch
// folder, where the file of the bad name is clicked and OK pressed; message
// boxes are recorded.
class ClickingTheBadFile : public ScriptedDialogs {
 public:
  explicit ClickingTheBadFile(QString folder) : folder_(std::move(folder)) {}
  QString ChooseFile(QWidget* parent, FileDialogMode mode, const QString& /*start_folder*/) override {
    FDlgFs dialog(*this, folder_, parent);
    return WhileShown(
        dialog,
        [this](FDlgFs* d) {
          Click(Folders(d), folder_.section('/', -1));
          Click(Files(d), kShownBadFile);
          QTest::mouseClick(Child<QPushButton>(d, "BtOk"), Qt::LeftButton);
        },
        [&] { return dialog.ChooseFile(mode, folder_); });
  }

 private:
  QString folder_;
};

}  // namespace

class TestByteNames : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void theDialogListsAndEntersThem();
  void aNameTypedInAFolderOfBadBytesKeepsThem();
  void theShellIsAskedForThatExactFolder();
  void openReachesThatExactFile();
  void saveReachesThatExactFile();

 private:
  // The scratch folder, as bytes and as the dialog's path.
  std::string root_;
  QString root_path_;
  std::unique_ptr<QTemporaryDir> dir_;
};

void TestByteNames::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  root_ = dir_->path().toStdString();  // ASCII: made by QTemporaryDir
  root_path_ = dir_->path();
  QVERIFY(WriteFile(root_ + "/" + kBadFile, "from the bad name\r\n"));
  QVERIFY(WriteFile(root_ + "/plain.txt", "plain\r\n"));
  QVERIFY(::mkdir((root_ + "/" + kBadFolder).c_str(), 0755) == 0);
  QVERIFY(WriteFile(root_ + "/" + kBadFolder + "/inner.txt", "inner\r\n"));
}

// QTemporaryDir can't remove what it can't name.
void TestByteNames::cleanup() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  dir_.reset();
}

void TestByteNames::theDialogListsAndEntersThem() {
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, root_path_);
  const QString chosen = WhileShown(
      dialog,
      [&](FDlgFs* d) {
        QCOMPARE(Texts(Files(d)).join('|'), (QStringList{kShownBadFile, "plain.txt"}).join('|'));
        QVERIFY2(Texts(Folders(d)).contains(kShownBadFolder), qPrintable(Texts(Folders(d)).join('|')));
        Click(Folders(d), kShownBadFolder);
        QCOMPARE(Texts(Files(d)), QStringList{"inner.txt"});
        QCOMPARE(FileBox(d)->text(), root_path_ + "/" + kShownBadFolder);
        Click(Files(d), "inner.txt");
        QCOMPARE(FileBox(d)->text(), root_path_ + "/" + kShownBadFolder + "/inner.txt");
        QTest::mouseClick(Child<QPushButton>(d, "BtOk"), Qt::LeftButton);
      },
      [&] { return dialog.ChooseFile(FileDialogMode::kOpen, root_path_); });
  QCOMPARE(molvek::PathBytes(chosen), root_ + "/" + kBadFolder + "/inner.txt");
  QVERIFY(dialogs.Messages().isEmpty());
}

// The File box shows U+FFFD for the bad byte; a name typed after the folder
// it shows keeps the folder's real bytes.
void TestByteNames::aNameTypedInAFolderOfBadBytesKeepsThem() {
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, root_path_);
  const QString chosen = WhileShown(
      dialog,
      [&](FDlgFs* d) {
        Click(Folders(d), kShownBadFolder);
        FileBox(d)->setFocus();
        FileBox(d)->end(false);
        QTest::keyClicks(FileBox(d), "/new.txt");
        QTest::mouseClick(Child<QPushButton>(d, "BtOk"), Qt::LeftButton);
      },
      [&] { return dialog.ChooseFile(FileDialogMode::kSave, root_path_); });
  QCOMPARE(molvek::PathBytes(chosen), root_ + "/" + kBadFolder + "/new.txt");
}

// Dirshow, a stand-in that writes down its one argument, gets the folder's bytes.
void TestByteNames::theShellIsAskedForThatExactFolder() {
  QTemporaryDir program;
  const std::string record = program.path().toStdString() + "/argument";
  const std::string dirshow = program.path().toStdString() + "/Dirshow";
  QVERIFY(WriteFile(dirshow, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + ".tmp' && mv '" + record + ".tmp' '" +
                                 record + "'\n"));
  QVERIFY(::chmod(dirshow.c_str(), 0700) == 0);
  ScriptedDialogs dialogs;
  FDlgFs dialog(dialogs, program.path());
  WhileShown(
      dialog,
      [&](FDlgFs* d) {
        Click(Folders(d), kShownBadFolder);
        QTest::mouseClick(Child<QWidget>(d, "Bt(1)"), Qt::LeftButton);
      },
      [&] { return dialog.ChooseFile(FileDialogMode::kOpen, root_path_); });
  QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.Messages().join('\n')));
  QTRY_COMPARE(ReadFile(record), root_ + "/" + kBadFolder);
}

void TestByteNames::openReachesThatExactFile() {
  ClickingTheBadFile dialogs(root_path_);
  molvek::ProgramState program;
  const auto window = molvek::testing::ShowMainWindow(dialogs, program);
  QVERIFY(window);
  window->text1()->setText(u"before\r\n");
  window->findChild<QAction*>("OpFtx(1)")->trigger();  // Open
  QVERIFY(molvek::testing::WaitForWork(*window));
  QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.Messages().join('\n')));
  QCOMPARE(molvek::ToQString(window->text1()->text()), QString("before\r\nfrom the bad name\r\n"));
  QCOMPARE(window->windowTitle(), "MOLVEK: " + root_path_ + "/" + kShownBadFile);
}

void TestByteNames::saveReachesThatExactFile() {
  ClickingTheBadFile dialogs(root_path_);
  molvek::ProgramState program;
  const auto window = molvek::testing::ShowMainWindow(dialogs, program);
  QVERIFY(window);
  const std::set<std::string> names_before = NamesIn(root_);
  window->text1()->setText(u"saved again\r\n");
  window->findChild<QAction*>("OpFtx(3)")->trigger();  // Save text 1
  QVERIFY(molvek::testing::WaitForWork(*window));
  QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.Messages().join('\n')));
  QCOMPARE(ReadFile(root_ + "/" + kBadFile), std::string("saved again\r\n"));
  QCOMPARE(NamesIn(root_), names_before);
}

QTEST_MAIN(TestByteNames)
#include "tst_byte_names.moc"
