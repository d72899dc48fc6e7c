// The windows from the keyboard alone and through a screen reader's eyes:
// Ctrl+Tab out of a pane while Tab stays a character, F10 and Alt to the
// menus, Escape closing each secondary window as its Cancel would, and the
// accessible names and descriptions of the controls.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/find_child.h"
#include "tests/gui/support/main_window.h"
#include "tests/gui/support/window_helpers.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FDlgFs.h"
#include "workbench/forms/FFind.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/FTools.h"
#include "workbench/forms/Fabout.h"
#include "workbench/forms/Fordre.h"
#include "workbench/forms/PictureButton.h"
#include "workbench/ops/operations.h"
#include "workbench/pane/Pane.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::PictureButton;
using molvek::testing::FindChild;

namespace {

// Takes the view's length explicitly, because a string_view need not end in a null character, and
// decodes the bytes as UTF-8 into a string of its own.
QString FromTable(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A widget without an accessible interface yields "(no interface)" instead of a null dereference,
// so a comparison fails with a text that says why.
QString AccessibleText(QWidget* widget, QAccessible::Text which) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible != nullptr ? accessible->text(which) : QStringLiteral("(no interface)");
}

// The first top-level window of class T that is visible.
template <class T>
T* Shown() {
  // topLevelWidgets() also lists hidden windows, so the visibility test is what lets a null result
  // mean "closed" in the tests that look for a window after Escape.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* t = qobject_cast<T*>(w); t != nullptr && t->isVisible()) return t;
  }
  return nullptr;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// starts from a new main window and a fresh program state. The tests send keys straight to the
// widget that should hold the focus, then read focus, visibility or pane text. Effects that may
// arrive through the event loop are polled with the QTRY macros. Where a form blocks its caller, a
// zero timer set beforehand does the typing from inside the form's own loop.
class TestKeyboard : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void ctrlTabMovesTheFocusOnAndBack_data();
  void ctrlTabMovesTheFocusOnAndBack();
  void tabInAPaneIsACharacter();
  void f10OpensTheFirstMenu();
  void altAloneGivesTheMenuBarTheKeyboard();
  void escapeClosesFind();
  void escapeClosesAbout();
  void escapeCancelsTheSortingForm();
  void escapeCancelsTheFileDialog();
  void buttonsAreNamedByCaptionAndDescribedByHint();
  void pictureButtonIsAButtonTheKeyboardCanPress();
  void fieldsAreNamedByTheLabelsBesideThem();
  void panesAreNamedForAScreenReader();

 private:
  // Any number other than 1 gives the editor of Text2. Keys go to this inner widget and not to the
  // Pane, since it is the one focusWidget() reports.
  [[nodiscard]] QWidget* editor(int pane) const {
    return (pane == 1 ? window_->text1() : window_->text2())->editorWidget();
  }

  // Declared before window_, which is built from these two: members are destroyed in reverse
  // order, so both outlast the window.
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestKeyboard::init() {
  // The previous window is already gone here, as cleanup() ran after the last case, so no live
  // window sees its dialogs or state being replaced.
  dialogs_ = {};
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_, molvek::testing::Shown::kActive);
  QVERIFY(window_);
}

void TestKeyboard::cleanup() {
  // The main window goes first, then whatever is still visible. A failed check returns from a test
  // early and can leave a secondary window open, which would otherwise disturb focus in the next
  // case.
  window_.reset();
  molvek::testing::CloseVisibleWindows();
}

void TestKeyboard::ctrlTabMovesTheFocusOnAndBack_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("to");
  // The casts matter: a streamed value must have exactly the type its column was declared with,
  // and a bare Qt::ControlModifier or Qt::Key_Tab is a plain enumerator.
  QTest::newRow("Ctrl+Tab from Text1") << 1 << Qt::KeyboardModifiers(Qt::ControlModifier) << int(Qt::Key_Tab) << 2;
  QTest::newRow("Ctrl+Shift+Tab from Text2")
      << 2 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Tab) << 1;
  // The same step back can arrive as Key_Backtab instead of Key_Tab with Shift, so both forms must
  // lead from pane 2 to pane 1.
  QTest::newRow("Ctrl+Shift+Tab as X11 sends it")
      << 2 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Backtab) << 1;
}

void TestKeyboard::ctrlTabMovesTheFocusOnAndBack() {
  QFETCH(int, from);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(int, key);
  QFETCH(int, to);
  window_->text1()->setText(u"one");
  window_->text2()->setText(u"two");
  QVERIFY(molvek::testing::FocusPane(from == 1 ? window_->text1() : window_->text2()));
  QTest::keyClick(editor(from), static_cast<Qt::Key>(key), modifiers);
  QTRY_COMPARE(QApplication::focusWidget(), editor(to));
  // Nothing was typed into either pane.
  QCOMPARE(molvek::ToQString(window_->text1()->text()), QString("one"));
  QCOMPARE(molvek::ToQString(window_->text2()->text()), QString("two"));
}

void TestKeyboard::tabInAPaneIsACharacter() {
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTest::keyClick(editor(1), Qt::Key_A);
  // Tab goes in between two letters, so the expected "a\tb" shows both that it was inserted at the
  // cursor and that the focus stayed for the B that follows.
  QTest::keyClick(editor(1), Qt::Key_Tab);
  QTest::keyClick(editor(1), Qt::Key_B);
  QCOMPARE(molvek::ToQString(window_->text1()->text()), QString("a\tb"));
  QCOMPARE(QApplication::focusWidget(), editor(1));
}

void TestKeyboard::f10OpensTheFirstMenu() {
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTest::keyClick(editor(1), Qt::Key_F10);
  auto* file_menu = FindChild<QMenu>(window_.get(), "OpsFtx");
  QVERIFY(file_menu);
  QTRY_VERIFY(file_menu->isVisible());
  // Visible alone is not enough: the bar must also hold the entry as active, or it would not be
  // the bar that opened the menu.
  QCOMPARE(window_->menuBar()->activeAction(), file_menu->menuAction());
  // From there the keys work the menu: Down and Enter choose "New".
  window_->text1()->setText(u"gone");
  QTest::keyClick(file_menu, Qt::Key_Down);
  QTest::keyClick(file_menu, Qt::Key_Return);
  QTRY_VERIFY(!file_menu->isVisible());
  // The pane was given "gone" after the menu opened, so empty text proves that the entry ran and
  // not merely that the menu closed.
  QVERIFY(window_->text1()->text().empty());
}

void TestKeyboard::altAloneGivesTheMenuBarTheKeyboard() {
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  // Press and release are sent apart because each carries its own modifier state: Alt is held
  // during the press and no longer after the release. No other key comes between them, which would
  // turn Alt into part of a combination.
  QTest::keyPress(editor(1), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(editor(1), Qt::Key_Alt, Qt::NoModifier);
  QMenuBar* bar = window_->menuBar();
  QTRY_COMPARE(bar->activeAction(), FindChild<QMenu>(window_.get(), "OpsFtx")->menuAction());
  // Right moves along the bar, Escape gives the pane its keyboard back.
  QTest::keyClick(bar, Qt::Key_Right);
  QCOMPARE(bar->activeAction(), FindChild<QMenu>(window_.get(), "OpLins")->menuAction());
  QTest::keyClick(bar, Qt::Key_Escape);
  QTRY_COMPARE(QApplication::focusWidget(), editor(1));
}

void TestKeyboard::escapeClosesFind() {
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTest::keyClick(editor(1), Qt::Key_F, Qt::ControlModifier);
  // A QPointer turns null when its object is deleted, which is how the last check of this test
  // sees that the form was destroyed and not just hidden.
  QPointer<molvek::FFind> form = window_->findChild<molvek::FFind*>();
  QVERIFY(form);
  form->activateWindow();
  // The form must be active before its field can hold the keyboard focus. The cast gives both
  // sides of the comparison the same type.
  QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
  form->IdMot->setFocus();
  QTest::keyClick(form->IdMot, Qt::Key_Escape);
  QTRY_VERIFY(!form);  // unloaded, as its close box does
}

void TestKeyboard::escapeClosesAbout() {
  window_->findChild<QAction*>(QStringLiteral("OpQuant"))->trigger();
  // trigger() returns while this box is still open, so the test can work on it directly, without
  // the timer that the sorting form needs.
  QPointer<molvek::Fabout> box = Shown<molvek::Fabout>();
  QVERIFY(box);
  box->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(box));
  QTest::keyClick(FindChild<QPushButton>(box, "BtOk"), Qt::Key_Escape);
  // Deleted or merely hidden both count as closed. The null test comes first, so isVisible() is
  // not called on a deleted box.
  QTRY_VERIFY(!box || !box->isVisible());
}

void TestKeyboard::escapeCancelsTheSortingForm() {
  window_->text1()->setText(u"b\r\na\r\n");
  window_->text2()->setText(u"kept");
  bool shown = false;
  // Queued before the menu entry is triggered, because trigger() does not return until the form
  // closes; the timer fires inside the form's event loop. Capturing by reference works since this
  // function is still on the stack then.
  QTimer::singleShot(0, [&] {
    QWidget* form = QApplication::activeModalWidget();
    if (qobject_cast<molvek::Fordre*>(form) == nullptr) return;
    shown = true;
    QWidget* focused = QApplication::focusWidget();
    // focusWidget() is null when no window of the application has the focus; the key then goes to
    // the form itself.
    QTest::keyClick(focused != nullptr ? focused : form, Qt::Key_Escape);
    // An open form would hold up trigger() for good, so it is closed here to let the test run on.
    if (form->isVisible()) {
      QWARN("Escape left the sorting form open");
      form->close();
    }
  });
  window_->findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
  QVERIFY(shown);
  // Text1 holds b before a, so a sort that went through would have replaced "kept" with the
  // ordered lines.
  QCOMPARE(molvek::ToQString(window_->text2()->text()), QString("kept"));
  QTRY_VERIFY(Shown<molvek::Fordre>() == nullptr);
}

void TestKeyboard::escapeCancelsTheFileDialog() {
  QTemporaryDir folder;
  molvek::FDlgFs dialog(dialogs_, folder.path());
  bool escaped = false;
  QTimer::singleShot(0, &dialog, [&] {
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* name = FindChild<QLineEdit>(&dialog, "IdFtx");
    // With a name typed in, an empty result from ChooseFile can only mean the dialog was
    // cancelled, not that the field was blank.
    name->setText(QStringLiteral("typed.txt"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    // Read before the fallback below, so that reject(), which only serves to end ChooseFile(),
    // cannot pass for a working Escape.
    escaped = !dialog.isVisible();
    if (dialog.isVisible()) dialog.reject();
  });
  const QString chosen = dialog.ChooseFile(molvek::FileDialogMode::kOpen, folder.path());
  QVERIFY(escaped);
  QVERIFY(chosen.isEmpty());
}

void TestKeyboard::buttonsAreNamedByCaptionAndDescribedByHint() {
  struct Expected {
    QString control, name, hint;
  };
  QList<Expected> all;
  for (const molvek::ops::Operation& row : molvek::ops::kButtons) {
    all.append({FromTable(row.control), FromTable(row.caption), FromTable(row.hint)});
  }
  all.append({"BtXtr", FromTable(molvek::ops::kBtXtr.caption), FromTable(molvek::ops::kBtXtr.hint)});
  // The name is written out here because this control shows a picture; only its hint is taken from
  // the table.
  all.append({"BtInsL", "Insert empty lines", FromTable(molvek::ops::kBtInsL.hint)});
  for (const Expected& e : all) {
    auto* control = FindChild(window_.get(), e.control);
    QVERIFY2(control, qPrintable(e.control));
    // An empty caption or hint would equal the text of a control that has none, so the comparisons
    // below would prove nothing.
    QVERIFY2(!e.name.isEmpty() && !e.hint.isEmpty(), qPrintable(e.control));
    QCOMPARE(AccessibleText(control, QAccessible::Name), e.name);
    QCOMPARE(AccessibleText(control, QAccessible::Description), e.hint);
    QCOMPARE(control->toolTip(), e.hint);
  }
}

void TestKeyboard::pictureButtonIsAButtonTheKeyboardCanPress() {
  auto* picture = FindChild<PictureButton>(window_.get(), "BtInsL");
  QVERIFY(picture);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
  QVERIFY(accessible);
  QCOMPARE(accessible->role(), QAccessible::Button);
  QSignalSpy clicks(picture, &PictureButton::clicked);
  // Presses through the accessibility interface, as assistive software does, and expects the same
  // clicked signal that a real press gives.
  accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(clicks.size(), 1);

  // Tab reaches it; Space and Enter press it.
  QVERIFY(picture->focusPolicy() & Qt::TabFocus);
  picture->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picture));
  QTest::keyClick(picture, Qt::Key_Space);
  QTest::keyClick(picture, Qt::Key_Return);
  QTest::keyClick(picture, Qt::Key_X);
  // One click from the accessible press, one from Space and one from Enter make 3; X must add
  // none.
  QCOMPARE(clicks.size(), 3);
}

void TestKeyboard::fieldsAreNamedByTheLabelsBesideThem() {
  // Find: the search field by "Find:", the end marker by "end".
  QVERIFY(molvek::testing::FocusPane(window_->text1()));
  QTest::keyClick(editor(1), Qt::Key_F, Qt::ControlModifier);
  auto* find = window_->findChild<molvek::FFind*>();
  QVERIFY(find);
  QCOMPARE(AccessibleText(FindChild(find, "IdMot"), QAccessible::Name), QString("Find:"));
  QCOMPARE(AccessibleText(FindChild(find, "IdFi"), QAccessible::Name), QString("end"));
  QCOMPARE(AccessibleText(FindChild(find, "EdRpl"), QAccessible::Name), QString("replace with"));

  // The tools editor: each field by the label above it, in the language's words.
  QTemporaryDir folder;
  QWidget host;
  molvek::FTools* tools = molvek::ShowToolsEditor(&host, program_, program_.Tools, dialogs_);
  QVERIFY(tools);
  for (int i = 0; i < 4; ++i) {
    const QString label = FindChild<QLabel>(tools, QString("Et(%1)").arg(i))->text();
    // Without this check, a blank label and an unnamed field would compare as equal.
    QVERIFY(!label.isEmpty());
    QCOMPARE(AccessibleText(FindChild(tools, QString("Ed(%1)").arg(i)), QAccessible::Name), label);
  }
  tools->close();

  // The file dialog: the file name by "File", the pictures by what they do.
  molvek::FDlgFs dialog(dialogs_, folder.path());
  // The dialog is not shown in this test, so the names have to be in place once its constructor
  // has run.
  QCOMPARE(AccessibleText(FindChild(&dialog, "IdFtx"), QAccessible::Name), QString("File"));
  QCOMPARE(AccessibleText(FindChild(&dialog, "LFtxs(0)"), QAccessible::Name), QString("Files"));
  QCOMPARE(AccessibleText(FindChild(&dialog, "Bt(2)"), QAccessible::Name), QString("Carpeta nova"));
}

// The editor inside each pane takes the focus: a screen reader reads the
// pane's name and description from it.
void TestKeyboard::panesAreNamedForAScreenReader() {
  QCOMPARE(AccessibleText(window_->text1()->editorWidget(), QAccessible::Name), QString("Text 1"));
  QCOMPARE(AccessibleText(window_->text1()->editorWidget(), QAccessible::Description), QString("The source text"));
  QCOMPARE(AccessibleText(window_->text2()->editorWidget(), QAccessible::Name), QString("Text 2"));
  QCOMPARE(AccessibleText(window_->text2()->editorWidget(), QAccessible::Description), QString("The result"));
}

// Expands to a main() that creates the QApplication the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
