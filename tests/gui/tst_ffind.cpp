// Find and replace driven through the real windows, offscreen: "Find word"
// and "Find next" of the main window, and the Find window FFind with its
// controls, colours, enabling, options and replace fields.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFind.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

using molvek::FFind;
using molvek::FFrm;
using molvek::Pane;
using molvek::SearchPaneId;
using molvek::Text;
using molvek::ToQString;

namespace {

// A point inside the part of a check box that toggles it.
QPoint ClickPoint(QCheckBox* box) {
  // The style option is filled by hand because QCheckBox keeps its own initStyleOption protected.
  QStyleOptionButton option;
  option.initFrom(box);
  // initFrom copies the state, rectangle, palette and font metrics but not the caption. The style
  // measures the caption to size the click area, so it has to be set separately.
  option.text = box->text();
  // A box stretched wider than its caption ignores clicks to the right of the text, so the middle
  // of the widget could miss. The centre of the click area cannot.
  return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
}

// Goes through real mouse events, so a disabled box stays as it is. Each call toggles: a second
// click on the same box takes the first one back.
void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, ClickPoint(box)); }

// Turns replace mode on and types the replacement, and the end marker with
// its replacement where given.
void TypeReplacement(FFind* form, const QString& with, const QString& end = {}, const QString& end_with = {}) {
  // The check box comes first because the three fields are disabled until replace mode is on, and
  // a disabled field takes no keys. Call this once on a form whose OpRpl is unchecked; otherwise
  // the click would turn replace mode off.
  Click(form->OpRpl);
  QTest::keyClicks(form->EdRpl, with);
  // Typing an empty string sends no key, so with the default arguments both end-marker fields
  // simply stay empty.
  QTest::keyClicks(form->IdFi, end);
  QTest::keyClicks(form->IdRF, end_with);
}

// Reads the background colour of an input field from its palette, so the colour tests compare
// palette entries and not painted pixels.
QColor BaseOf(const QWidget* w) { return w->palette().color(QPalette::Base); }

}  // namespace

// Qt Test runs each private slot as a test, once per data row where a slot of the same name with
// _data exists, with init() before and cleanup() after each run. Every run therefore has a new
// window and a new program state. A test usually sets a pane's text, opens the form with
// findWordIn(), fills it, presses a button, and then checks the pane, the counters,
// program_.Search and the boxes collected in dialogs_.
class TestFFind : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  // The _data slot runs before init(), so its rows can hold only plain values: there is no window
  // yet to ask.
  void formControls_data();
  void formControls();
  void formIsModelessAndCentred();
  void findWordChoosesThePaneByFocus_data();
  void findWordChoosesThePaneByFocus();
  void okThenFindNextWrapsAround();
  void findsInALineShownInRows();
  void wholeWordNeverWrapsAndSaysNotFound();
  void notFoundMessageFollowsCase_data();
  void notFoundMessageFollowsCase();
  void notFoundBoxHasItsCaptionAndTheSearchText();
  void optionTakesEffectForFindNextWithoutOk_data();
  void optionTakesEffectForFindNextWithoutOk();
  void reopeningShowsOptionsButEmptyFields();
  void replaceWithColoursAndEnables();
  void replacementInText1UpdatesCounters();
  void replacementIsUndoneInOneStep();
  void endMarkerReplacesThePair();
  void emptySearchTextIsRefused();
  void findNextBeforeFindWordOpensTheForm();
  void findNextAfterClosingKeepsTheReplaceTexts();
  void onSelectionOnlyWalksTheSelection();
  void replaceAllShowsTheCountAndIsUndoneInOneStep();
  void replaceAllOnSelectionOnlyKeepsToIt();
  void paneScrollsToWhatWasFound();
  void closingTheMainWindowClosesTheForm();
  void regexFindsThePatternAndGreysWholeWord();
  void regexReplaceAllWithAGroupIsUndoneInOneStep();
  void regexOkReplacesTheMatchWithItsGroups();
  void regexFaultSaysWhyAndChangesNothing_data();
  void regexFaultSaysWhyAndChangesNothing();

 private:
  // "Find word" with the focus in `pane`, through Ctrl+F in the main window.
  FFind* findWordIn(Pane* pane);
  // Types the search text into IdMot and presses OK.
  void searchFor(FFind* form, const QString& text);
  // Triggers the menu entry directly, so it works whichever window is active and even after the
  // form has been closed. The F3 key itself is tested separately with keyClick.
  void findNext() { window_->findChild<QAction*>(QStringLiteral("CercMes"))->trigger(); }
  bool activateMainWindow();
  // Looks the form up anew at each call, as a child of the main window. The result is null before
  // the form is opened and again once it has been unloaded, so no test has to hold on to an old
  // pointer.
  [[nodiscard]] FFind* Form() const { return window_->findChild<FFind*>(); }
  [[nodiscard]] QString EtL() const { return window_->findChild<QLabel*>(QStringLiteral("EtL"))->text(); }

  // Stands in for the message boxes, which would otherwise block the test. Each box is appended to
  // asked; Messages() gives it as caption, colon and prompt, as in "Not found...: cat".
  molvek::testing::ScriptedDialogs dialogs_;
  // Shared with the window: the tests read program_.Search here to see what the forms have stored.
  // It outlives the Find form, which is how options and texts survive closing it.
  molvek::ProgramState program_;
  // Declared last, so it is destroyed first, while the dialogs and the program state it was given
  // still exist.
  std::unique_ptr<FFrm> window_;
};

// The fixture object is shared by all the runs, so what an earlier run left behind is removed
// here. Several tests require asked to be empty or to hold exactly one box, and a leftover entry
// would fail them.
void TestFFind::init() {
  program_ = molvek::ProgramState();
  dialogs_.asked.clear();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  // When a check in init() fails, Qt Test skips the test itself, so the tests may use window_
  // without checking it again.
  QVERIFY(window_);
  QVERIFY(activateMainWindow());
}

// Destroying the window also destroys a Find form left open, since the form is its child. This
// runs after a failed test too.
void TestFFind::cleanup() { window_.reset(); }

// Activation is asynchronous, so the request is followed by a wait, and false means it did not
// happen in time. Callers have to check the result: a QVERIFY in here would leave only this
// helper, not the test.
bool TestFFind::activateMainWindow() {
  window_->activateWindow();
  return QTest::qWaitForWindowActive(window_.get());
}

// Returns null when a step fails, so each caller checks the pointer before using it. The form may
// be open already; the same path then brings it up for the given pane.
FFind* TestFFind::findWordIn(Pane* pane) {
  if (!activateMainWindow()) return nullptr;
  QWidget* editor = pane->editorWidget();
  editor->setFocus();
  // The focus decides which pane is searched, so the key is sent only when the editor really has
  // it.
  if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == editor; })) return nullptr;
  QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
  // The shortcut is handled inside keyClick, so the form must exist as soon as that call returns.
  // Only its activation needs a wait.
  FFind* form = Form();
  if (form == nullptr || !QTest::qWaitForWindowActive(form)) return nullptr;
  return form;
}

// Clearing first lets a test search twice on one form; without it the second text would be added
// to the first. OK acts at once: it searches, and in replace mode it also replaces, so options and
// replacement texts have to be set before this call.
void TestFFind::searchFor(FFind* form, const QString& text) {
  form->IdMot->clear();
  QTest::keyClicks(form->IdMot, text);
  QTest::mouseClick(form->OkCerc, Qt::LeftButton);
}

// Each row describes a control of a newly opened form: object name, exact class, caption and
// whether it is enabled. For a QLineEdit the caption column is its text, which must start empty.
void TestFFind::formControls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("Label1") << "Label1"
                          << "QLabel"
                          << "Find:" << true;
  QTest::newRow("IdMot") << "IdMot"
                         << "QLineEdit"
                         << "" << true;
  QTest::newRow("OkCerc") << "OkCerc"
                          << "QPushButton"
                          << "OK" << true;
  QTest::newRow("OpRpl") << "OpRpl"
                         << "QCheckBox"
                         << "replace with" << true;
  // The three replace fields and "Replace all" start disabled because "replace with" is unchecked.
  // The labels between them stay enabled.
  QTest::newRow("EdRpl") << "EdRpl"
                         << "QLineEdit"
                         << "" << false;
  QTest::newRow("Label2") << "Label2"
                          << "QLabel"
                          << "end" << true;
  QTest::newRow("IdFi") << "IdFi"
                        << "QLineEdit"
                        << "" << false;
  // Three middle dots, built from the code point U+00B7.
  QTest::newRow("Label3") << "Label3"
                          << "QLabel" << QString(3, QChar(0x00B7)) << true;
  QTest::newRow("IdRF") << "IdRF"
                        << "QLineEdit"
                        << "" << false;
  QTest::newRow("Pops") << "Pops"
                        << "QGroupBox"
                        << "Options" << true;
  QTest::newRow("OpWord") << "OpWord"
                          << "QCheckBox"
                          << "Whole word only" << true;
  QTest::newRow("OpMjMn") << "OpMjMn"
                          << "QCheckBox"
                          << "Case sensitive" << true;
  QTest::newRow("OpSelec") << "OpSelec"
                           << "QCheckBox"
                           << "On selection only" << true;
  QTest::newRow("OpRegex") << "OpRegex"
                           << "QCheckBox"
                           << "Regular expression" << true;
  QTest::newRow("BtRplAll") << "BtRplAll"
                            << "QPushButton"
                            << "Replace all" << false;
}

void TestFFind::formControls() {
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QString, caption);
  QFETCH(bool, enabled);
  FFind* form = findWordIn(window_->text1());
  QVERIFY(form);
  QCOMPARE(form->windowTitle(), QStringLiteral("Find (/Replace)"));
  // The search by object name goes down through all levels, so the option boxes inside Pops are
  // found from the form as well.
  auto* control = form->findChild<QWidget*>(name);
  QVERIFY2(control, qPrintable(name));
  // className() names the actual class, so a control replaced by a subclass with its own Q_OBJECT
  // would fail here, while the casts below would accept it.
  QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
  QString shown;
  // The four kinds are unrelated classes, so at most one of these casts succeeds and sets the
  // text.
  if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) shown = button->text();
  if (auto* frame = qobject_cast<QGroupBox*>(control)) shown = frame->title();
  if (auto* field = qobject_cast<QLineEdit*>(control)) shown = field->text();
  QCOMPARE(shown, caption);
  // isEnabled() also takes the parents into account: for the option boxes it shows that the Pops
  // group is enabled too.
  QCOMPARE(control->isEnabled(), enabled);
  if (auto* box = qobject_cast<QCheckBox*>(control)) QVERIFY(!box->isChecked());
  if (name == "OpWord" || name == "OpMjMn" || name == "OpSelec" || name == "OpRegex") {
    QCOMPARE(control->parentWidget(), form->Pops);
  }
  if (name == "Label1") {
    QVERIFY(form->Label1->font().bold());
    QCOMPARE(form->Label1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  }
  // The option boxes and the replace check box wear the form's background.
  if (name == "Pops" || name.startsWith("Op")) {
    // "Op" covers OpRpl and the four option boxes. Pops does not begin with it and is named on its
    // own.
    QCOMPARE(control->palette().color(QPalette::Window), form->palette().color(QPalette::Window));
    // A child widget paints its Window colour only when it fills its own background; without this
    // the palette entry alone would not be seen.
    QVERIFY(control->autoFillBackground());
  }
  if (name == "EdRpl") QCOMPARE(BaseOf(control), form->palette().color(QPalette::Window));
}

void TestFFind::formIsModelessAndCentred() {
  FFind* form = findWordIn(window_->text1());
  QVERIFY(form);
  QVERIFY(!form->isModal());
  // Having a parent does not make the form a control inside the main window: it is a window of its
  // own that is owned by it.
  QVERIFY(form->isWindow());
  QCOMPARE(form->parentWidget(), window_.get());  // stays with the main window
  const QRect screen = form->screen()->geometry();
  const QPoint centre = form->frameGeometry().center();
  // Centres are whole pixels, so halves are cut off both for the screen and for the framed form;
  // two pixels of slack absorb that.
  QVERIFY2(qAbs(centre.x() - screen.center().x()) <= 2 && qAbs(centre.y() - screen.center().y()) <= 2,
           qPrintable(QStringLiteral("centre %1,%2").arg(centre.x()).arg(centre.y())));
  // The main window can still be typed into.
  QVERIFY(activateMainWindow());
  // A modal form would block input to the main window, and the pane would stay empty here.
  QTest::keyClicks(window_->text1()->editorWidget(), QStringLiteral("abc"));
  QCOMPARE(window_->text1()->text(), Text(u"abc"));
  QVERIFY(form->isVisible());
}

void TestFFind::findWordChoosesThePaneByFocus_data() {
  QTest::addColumn<bool>("focus_in_text2");
  QTest::newRow("focus in Text1 searches Text1") << false;
  QTest::newRow("focus in Text2 searches Text2") << true;
}

// Both panes hold the same text, so only the selection tells which one was searched. "two" starts
// at 4 and is 3 characters long.
void TestFFind::findWordChoosesThePaneByFocus() {
  QFETCH(bool, focus_in_text2);
  Pane* searched = focus_in_text2 ? window_->text2() : window_->text1();
  Pane* other = focus_in_text2 ? window_->text1() : window_->text2();
  window_->text1()->setText(u"one two one");
  window_->text2()->setText(u"one two one");
  FFind* form = findWordIn(searched);
  QVERIFY(form);
  // The pane is already recorded when the form opens, before any OK.
  QCOMPARE(program_.Search.SearchPane, focus_in_text2 ? SearchPaneId::kText2 : SearchPaneId::kText1);
  searchFor(form, QStringLiteral("two"));
  QCOMPARE(searched->selectionStart(), 4);
  QCOMPARE(searched->selectionLength(), 3);
  QCOMPARE(other->selectionLength(), 0);
  // Asks the main window for its own focus widget, which is known even while the Find form is the
  // active window.
  QCOMPARE(searched->editorWidget(), window_->focusWidget());  // the pane got the focus
}

// "one" stands at 0 and at 8. OK selects the first, Find next the second, and the next call finds
// nothing after it and starts again at 0 without showing a box.
void TestFFind::okThenFindNextWrapsAround() {
  Pane* pane = window_->text1();
  pane->setText(u"one two one");
  pane->setSelection(0, 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  searchFor(form, QStringLiteral("one"));
  QCOMPARE(pane->selectionStart(), 0);
  QCOMPARE(pane->selectionLength(), 3);
  findNext();
  QCOMPARE(pane->selectionStart(), 8);
  findNext();
  QCOMPARE(pane->selectionStart(), 0);
  QCOMPARE(pane->selectionLength(), 3);
  QVERIFY(dialogs_.asked.isEmpty());
}

// A line of 300 KB is shown in rows; what the form finds and selects is
// where it is in the text.
void TestFFind::findsInALineShownInRows() {
  // Each piece has 13 UTF-16 units, the emoji taking two, but 16 bytes in UTF-8. Positions counted
  // in bytes would thus drift away from positions in the text, and the checks below would notice.
  molvek::Text text;
  while (text.size() < 300'000) text += u"caf\u00E9 \U0001F600 word ";
  const std::size_t first = 100'003;
  const std::size_t second = 250'001;
  // The later word goes in first, so that both offsets refer to the plain text. Inserting the
  // earlier one then moves it by 6, to 250,007. Neither offset splits the emoji: 100,003 is 7
  // units into a piece, just after it, and 250,001 is 11 units in, inside "word".
  text.insert(second, u"needle");
  text.insert(first, u"needle");
  Pane* pane = window_->text1();
  pane->setText(text);
  pane->setSelection(0, 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  searchFor(form, QStringLiteral("needle"));
  QCOMPARE(pane->selectionStart(), static_cast<std::int64_t>(first));
  QCOMPARE(pane->selectionLength(), 6);
  QVERIFY(pane->selectedText() == u"needle");
  findNext();
  QCOMPARE(pane->selectionStart(), static_cast<std::int64_t>(second + 6));
  QVERIFY(pane->selectedText() == u"needle");
  findNext();
  QCOMPARE(pane->selectionStart(), static_cast<std::int64_t>(first));
  QVERIFY(dialogs_.asked.isEmpty());
}

// "cat" is a whole word at 0 and 11; the one at 7, inside "concat", is passed over. After 11 there
// is no other, and where a plain search would go back to 0 this one reports that nothing was
// found.
void TestFFind::wholeWordNeverWrapsAndSaysNotFound() {
  Pane* pane = window_->text1();
  pane->setText(u"cat concat cat");
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  Click(form->OpWord);
  searchFor(form, QStringLiteral("cat"));
  QCOMPARE(pane->selectionStart(), 0);
  findNext();
  QCOMPARE(pane->selectionStart(), 11);
  QVERIFY(dialogs_.asked.isEmpty());
  findNext();
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("Not found...: cat")});
  QCOMPARE(pane->selectionStart(), 11);  // the selection stays
  QCOMPARE(pane->selectionLength(), 3);
}

void TestFFind::notFoundMessageFollowsCase_data() {
  QTest::addColumn<bool>("case_sensitive");
  QTest::addColumn<QString>("message");
  QTest::newRow("case off: lowered") << false << "Not found...: cat";
  QTest::newRow("case on: as typed") << true << "Not found...: Cat";
}

// The text is "a CAT". With case on, "Cat" is absent and OK reports it at once. With case off it
// is found at 2, so the pane's text is changed afterwards to make the same stored search fail.
void TestFFind::notFoundMessageFollowsCase() {
  QFETCH(bool, case_sensitive);
  QFETCH(QString, message);
  Pane* pane = window_->text1();
  pane->setText(u"a CAT");
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  if (case_sensitive) Click(form->OpMjMn);
  searchFor(form, QStringLiteral("Cat"));
  if (case_sensitive) {
    QCOMPARE(dialogs_.Messages(), QStringList{message});
    QCOMPARE(pane->selectionLength(), 0);
  } else {
    QCOMPARE(pane->selectionStart(), 2);  // Cat finds CAT
    pane->setText(u"dog");
    findNext();
    QCOMPARE(dialogs_.Messages(), QStringList{message});
  }
}

// What is absent is reported in one message box: caption "Not found...",
// the search text as its message; the pane keeps its caret.
void TestFFind::notFoundBoxHasItsCaptionAndTheSearchText() {
  Pane* pane = window_->text1();
  pane->setText(u"one two");
  // A caret away from the start, with nothing selected, shows that a failed search moves nothing.
  pane->setSelection(4, 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  // With case off the box would show the text in lower case; this keeps the capital in "Three".
  Click(form->OpMjMn);
  searchFor(form, QStringLiteral("Three"));
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].kind, molvek::testing::AskedBox::Kind::kMessage);
  QCOMPARE(dialogs_.asked[0].caption, QStringLiteral("Not found..."));
  QCOMPARE(dialogs_.asked[0].prompt, QStringLiteral("Three"));
  QCOMPARE(pane->selectionStart(), 4);
  QCOMPARE(pane->selectionLength(), 0);
}

void TestFFind::optionTakesEffectForFindNextWithoutOk_data() {
  QTest::addColumn<QString>("option");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("search");
  QTest::addColumn<int>("next");  // what F3 finds after the option is turned on
  QTest::newRow("Whole word only") << "OpWord"
                                   << "cat cats cat"
                                   << "cat" << 9;  // not 4 in cats
  QTest::newRow("Case sensitive") << "OpMjMn"
                                  << "Cat CAT Cat"
                                  << "Cat" << 8;  // not 4, CAT
}

// OK is pressed with the option still off, so the search starts as a loose one. Checking the box
// afterwards has to change the stored search by itself; otherwise F3 would stop at 4 in both rows.
void TestFFind::optionTakesEffectForFindNextWithoutOk() {
  QFETCH(QString, option);
  QFETCH(QString, text);
  QFETCH(QString, search);
  QFETCH(int, next);
  Pane* pane = window_->text1();
  pane->setText(molvek::ToText(text));
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  searchFor(form, search);
  QCOMPARE(pane->selectionStart(), 0);
  Click(form->findChild<QCheckBox*>(option));
  // F3 pressed in the main window, without OK.
  QVERIFY(activateMainWindow());
  // The search has moved the focus to the searched pane, so this is its editor, and F3 goes where
  // a user would press it.
  QWidget* editor = window_->focusWidget();
  QVERIFY(editor);
  QTest::keyClick(editor, Qt::Key_F3);
  QCOMPARE(pane->selectionStart(), next);
}

// Separates what the reopened form shows from what the program state holds. The option boxes come
// back checked, while the search text, the replacement and the replace box start afresh although
// the state still has them.
void TestFFind::reopeningShowsOptionsButEmptyFields() {
  window_->text1()->setText(u"abc abc");
  FFind* form = findWordIn(window_->text1());
  QVERIFY(form);
  Click(form->OpWord);
  Click(form->OpMjMn);
  TypeReplacement(form, QStringLiteral("xyz"));
  searchFor(form, QStringLiteral("abc"));
  form->close();
  // The form is deleted later, from the event loop, so the check is repeated until it is gone.
  QTRY_VERIFY(Form() == nullptr);  // the close box unloads the form

  form = findWordIn(window_->text1());
  QVERIFY(form);
  QVERIFY(form->OpWord->isChecked());
  QVERIFY(form->OpMjMn->isChecked());
  QVERIFY(form->IdMot->text().isEmpty());
  QVERIFY(!form->OpRpl->isChecked());
  QVERIFY(form->EdRpl->text().isEmpty());
  QVERIFY(!form->EdRpl->isEnabled());
  // The state keeps the last OK's values until the next OK.
  QCOMPARE(program_.Search.SearchText, Text(u"abc"));
  QVERIFY(program_.Search.ReplaceMode);
}

void TestFFind::replaceWithColoursAndEnables() {
  FFind* form = findWordIn(window_->text1());
  QVERIFY(form);
  // Taken before the first click, these are the colours that unchecking has to bring back.
  const QColor text_colour = form->OpRpl->palette().color(QPalette::WindowText);
  const QColor background = form->palette().color(QPalette::Window);
  const QColor search_field = BaseOf(form->IdMot);

  Click(form->OpRpl);
  for (QLineEdit* field : {form->EdRpl, form->IdFi, form->IdRF}) QVERIFY(field->isEnabled());
  QCOMPARE(form->OpRpl->palette().color(QPalette::WindowText), QColor(250, 0, 0));
  QCOMPARE(BaseOf(form->EdRpl), QColor(Qt::white));
  QCOMPARE(BaseOf(form->IdRF), QColor(Qt::white));
  // The end-marker field takes the colour of the search field, whatever that is, while its two
  // neighbours are required to be white.
  QCOMPARE(BaseOf(form->IdFi), search_field);
  // Checking the box also moves the focus to the replacement field, possibly a little later, hence
  // the repeated check.
  QTRY_COMPARE(QApplication::focusWidget(), form->EdRpl);

  Click(form->OpRpl);
  for (QLineEdit* field : {form->EdRpl, form->IdFi, form->IdRF}) {
    QVERIFY(!field->isEnabled());
    QCOMPARE(BaseOf(field), background);
  }
  QCOMPARE(form->OpRpl->palette().color(QPalette::WindowText), text_colour);

  // Checked again, the end-marker field takes the search field's colour back.
  Click(form->OpRpl);
  QCOMPARE(BaseOf(form->IdFi), search_field);
  QCOMPARE(BaseOf(form->EdRpl), QColor(Qt::white));
}

// Replacing one character by two lengthens the text from 5 to 6 and then to 7, and the length
// caption has to follow each replacement.
void TestFFind::replacementInText1UpdatesCounters() {
  Pane* pane = window_->text1();
  pane->setText(u"aXbXc");
  pane->setSelection(0, 0);
  QCOMPARE(EtL(), QStringLiteral("L =  5"));
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  TypeReplacement(form, QStringLiteral("--"));
  searchFor(form, QStringLiteral("X"));
  QCOMPARE(pane->text(), Text(u"a--bXc"));
  QCOMPARE(pane->selectionStart(), 4);  // one past the inserted text
  QCOMPARE(pane->selectionLength(), 0);
  QCOMPARE(EtL(), QStringLiteral("L =  6"));
  // The caret left at 4 is exactly where the second X now stands in "a--bXc", so the search has to
  // include the character at the caret to find it.
  findNext();
  QCOMPARE(pane->text(), Text(u"a--b--c"));
  QCOMPARE(EtL(), QStringLiteral("L =  7"));
}

// One OK changes the text in two places, at the marker and at the end marker. A single Ctrl+Z must
// restore both; undoing only one would leave an unpaired marker.
void TestFFind::replacementIsUndoneInOneStep() {
  Pane* pane = window_->text1();
  pane->setText(u"a [[long text]] c");
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  TypeReplacement(form, QStringLiteral("{{"), QStringLiteral("]]"), QStringLiteral("}}"));
  searchFor(form, QStringLiteral("[["));
  QCOMPARE(pane->text(), Text(u"a {{long text}} c"));
  QVERIFY(activateMainWindow());
  QTest::keyClick(pane->editorWidget(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(pane->text(), Text(u"a [[long text]] c"));
  QCOMPARE(EtL(), QStringLiteral("L =  17"));
}

void TestFFind::endMarkerReplacesThePair() {
  Pane* pane = window_->text2();
  pane->setText(u"a [[x]] c ]] [[y");
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  // The end marker is typed with spaces around it, yet it matches the bare "]]" after x, so the
  // outer spaces do not count.
  TypeReplacement(form, QStringLiteral("{{"), QStringLiteral(" ]] "), QStringLiteral("}}"));
  searchFor(form, QStringLiteral("[["));
  QCOMPARE(pane->text(), Text(u"a {{x}} c ]] [[y"));
  // The replaced pair ends at 7, and the caret goes one further, to 8, as after a plain
  // replacement.
  QCOMPARE(pane->selectionStart(), 8);
  // The next [[ has no end marker after it: it stays selected, unreplaced.
  findNext();
  QCOMPARE(pane->text(), Text(u"a {{x}} c ]] [[y"));
  // The remaining "[[" stands at 13 and the only "]]" at 10. An end marker before the match does
  // not complete the pair.
  QCOMPARE(pane->selectionStart(), 13);
  QCOMPARE(pane->selectionLength(), 2);
}

// OK with an empty field gives one box under the form's caption and leaves text and selection
// alone. The wording is free; it only must not be empty.
void TestFFind::emptySearchTextIsRefused() {
  Pane* pane = window_->text1();
  pane->setText(u"abc");
  pane->setSelection(1, 1);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  QTest::mouseClick(form->OkCerc, Qt::LeftButton);
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].caption, QStringLiteral("Find (/Replace)"));
  QVERIFY(!dialogs_.asked[0].prompt.isEmpty());
  QCOMPARE(pane->selectionStart(), 1);
  QCOMPARE(pane->selectionLength(), 1);
  QCOMPARE(pane->text(), Text(u"abc"));
}

// init() has reset the search state, so there is nothing to repeat, and F3 behaves like "Find
// word": it opens the form for the pane with the focus, without a message.
void TestFFind::findNextBeforeFindWordOpensTheForm() {
  window_->text2()->setText(u"abc");
  QWidget* editor = window_->text2()->editorWidget();
  editor->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), editor);
  QTest::keyClick(editor, Qt::Key_F3);
  QVERIFY(Form());
  QTRY_VERIFY(Form()->isVisible());
  QCOMPARE(program_.Search.SearchPane, SearchPaneId::kText2);
  QVERIFY(dialogs_.asked.isEmpty());
}

// The second replacement happens with no form open, so the search text, the replacement and
// replace mode must come from the program state.
void TestFFind::findNextAfterClosingKeepsTheReplaceTexts() {
  Pane* pane = window_->text1();
  pane->setText(u"aXbXc");
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  TypeReplacement(form, QStringLiteral("--"));
  searchFor(form, QStringLiteral("X"));
  QCOMPARE(pane->text(), Text(u"a--bXc"));
  form->close();
  QTRY_VERIFY(Form() == nullptr);
  findNext();
  QCOMPARE(pane->text(), Text(u"a--b--c"));
}

// The selection covers positions 1 to 5 of "X[XbX]X", so the X at 0 and the one at 6 lie outside
// and must survive. The range is remembered: each replacement leaves only a caret, yet the next OK
// still keeps to it, even though the range has grown by one character.
void TestFFind::onSelectionOnlyWalksTheSelection() {
  Pane* pane = window_->text1();
  pane->setText(u"X[XbX]X");
  pane->setSelection(1, 5);  // [XbX]
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  Click(form->OpSelec);
  TypeReplacement(form, QStringLiteral("--"));
  searchFor(form, QStringLiteral("X"));
  QCOMPARE(pane->text(), Text(u"X[--bX]X"));
  QTest::mouseClick(form->OkCerc, Qt::LeftButton);
  QCOMPARE(pane->text(), Text(u"X[--b--]X"));
  QVERIFY(dialogs_.asked.isEmpty());
  QTest::mouseClick(form->OkCerc, Qt::LeftButton);  // nothing left inside the range
  QCOMPARE(pane->text(), Text(u"X[--b--]X"));
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("Not found...: x")});

  // A new selection is a new range.
  dialogs_.asked.clear();
  pane->setText(u"X X X");
  // Selects only the third X, so the two before it must stay.
  pane->setSelection(4, 1);
  QTest::mouseClick(form->OkCerc, Qt::LeftButton);
  QCOMPARE(pane->text(), Text(u"X X --"));
}

void TestFFind::replaceAllShowsTheCountAndIsUndoneInOneStep() {
  Pane* pane = window_->text1();
  pane->setText(u"Cat cat, CAT concat");
  // The caret stands before CAT, after two of the matches; all three are replaced, so the start
  // does not depend on it. OK is not pressed either: the button takes the text from the form
  // itself.
  pane->setSelection(9, 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  TypeReplacement(form, QStringLiteral("dogs"));
  QVERIFY(form->BtRplAll->isEnabled());
  Click(form->OpWord);
  QTest::keyClicks(form->IdMot, QStringLiteral("cat"));
  QTest::mouseClick(form->BtRplAll, Qt::LeftButton);
  // "concat" stays because of the whole-word option. Three words each grow by one character, so
  // the length goes from 19 to 22.
  QCOMPARE(pane->text(), Text(u"dogs dogs, dogs concat"));
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("Find (/Replace): 3 occurrences replaced.")});
  QCOMPARE(EtL(), QStringLiteral("L =  22"));
  QVERIFY(activateMainWindow());
  QTest::keyClick(pane->editorWidget(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(pane->text(), Text(u"Cat cat, CAT concat"));
  QCOMPARE(EtL(), QStringLiteral("L =  19"));
}

// Each pair inside the selection loses two characters, "[[y]]" becoming "{y}", so the 13 selected
// characters become 9. The selection is adjusted and still covers the same brackets, while the
// pairs outside stay as they are.
void TestFFind::replaceAllOnSelectionOnlyKeepsToIt() {
  Pane* pane = window_->text2();
  pane->setText(u"[[x]] ([[y]] [[z]]) [[w]]");
  pane->setSelection(6, 13);  // ([[y]] [[z]])
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  Click(form->OpSelec);
  TypeReplacement(form, QStringLiteral("{"), QStringLiteral("]]"), QStringLiteral("}"));
  QTest::keyClicks(form->IdMot, QStringLiteral("[["));
  QTest::mouseClick(form->BtRplAll, Qt::LeftButton);
  QCOMPARE(pane->text(), Text(u"[[x]] ({y} {z}) [[w]]"));
  QCOMPARE(pane->selectionStart(), 6);
  QCOMPARE(pane->selectionLength(), 9);
}

void TestFFind::paneScrollsToWhatWasFound() {
  Text text;
  for (int i = 0; i < 3000; ++i) text += u"line\r\n";
  text += u"target";
  Pane* pane = window_->text1();
  pane->setText(text);
  pane->setSelection(0, 0);
  // The visible lines are not available from Pane, so the Scintilla editor beneath it is asked.
  auto* editor = qobject_cast<QsciScintillaBase*>(pane->editorWidget());
  QVERIFY(editor);
  QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  searchFor(form, QStringLiteral("target"));
  // 3000 lines of 6 characters each, the line break included, come before the word.
  QCOMPARE(pane->selectionStart(), 3000 * 6);
  const long first = editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  const long shown = editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
  QVERIFY2(first <= 3000 && 3000 < first + shown + 1, qPrintable(QString::number(first)));
}

void TestFFind::closingTheMainWindowClosesTheForm() {
  FFind* form = findWordIn(window_->text1());
  QVERIFY(form);
  // Becomes null when the form is deleted; a plain pointer would give no sign of it.
  QPointer<FFind> watched(form);
  window_->close();
  QTRY_VERIFY(watched.isNull());
}

// "Regular expression": the selection is the match; "Whole word only" is
// greyed while the box is checked, and Find next goes on with the pattern.
void TestFFind::regexFindsThePatternAndGreysWholeWord() {
  // "id 12" is 5 characters at 0 and "ID 345" is 6 at 7. Matching the second shows that ignoring
  // case applies to patterns as well, and the differing lengths that the selection follows the
  // match, not the typed pattern.
  Pane* pane = window_->text1();
  pane->setText(u"id 12, ID 345");
  pane->setSelection(0, 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  QVERIFY(form->OpWord->isEnabled());
  Click(form->OpRegex);
  QVERIFY(!form->OpWord->isEnabled());
  searchFor(form, QStringLiteral("id \\d+"));
  QCOMPARE(pane->selectionStart(), 0);
  QCOMPARE(pane->selectionLength(), 5);
  findNext();
  QCOMPARE(pane->selectionStart(), 7);
  QCOMPARE(pane->selectionLength(), 6);
  QVERIFY(dialogs_.asked.isEmpty());
  Click(form->OpRegex);
  QVERIFY(form->OpWord->isEnabled());
  searchFor(form, QStringLiteral("\\d+"));  // now a plain text, not in the pane
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("Not found...: \\d+")});
}

void TestFFind::regexReplaceAllWithAGroupIsUndoneInOneStep() {
  Pane* pane = window_->text1();
  pane->setText(u"on 2026-12-20 and 2027-01-02");
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  Click(form->OpRegex);
  TypeReplacement(form, QStringLiteral("$3.$2.$1"));
  // The groups are year, month and day, so "$3.$2.$1" turns 2026-12-20 into 20.12.2026.
  QTest::keyClicks(form->IdMot, QStringLiteral("(\\d+)-(\\d+)-(\\d+)"));
  QTest::mouseClick(form->BtRplAll, Qt::LeftButton);
  QCOMPARE(pane->text(), Text(u"on 20.12.2026 and 02.01.2027"));
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("Find (/Replace): 2 occurrences replaced.")});
  QVERIFY(activateMainWindow());
  QTest::keyClick(pane->editorWidget(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(pane->text(), Text(u"on 2026-12-20 and 2027-01-02"));
}

// OK in replace mode: each match in turn, its groups in the replacement, an
// edit that Ctrl+Z takes back whole; "Case sensitive" unchecked lets ID match id.
void TestFFind::regexOkReplacesTheMatchWithItsGroups() {
  Pane* pane = window_->text1();
  pane->setText(u"id=7; ID=42;");
  pane->setSelection(0, 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  Click(form->OpRegex);
  TypeReplacement(form, QStringLiteral("$2:$1"));
  searchFor(form, QStringLiteral("(id)=(\\d+)"));
  // Group 1 is the text as matched, not as typed in the pattern: the second match gives "42:ID" in
  // capitals.
  QCOMPARE(pane->text(), Text(u"7:id; ID=42;"));
  QTest::mouseClick(form->OkCerc, Qt::LeftButton);
  QCOMPARE(pane->text(), Text(u"7:id; 42:ID;"));
  QVERIFY(dialogs_.asked.isEmpty());
  QVERIFY(activateMainWindow());
  QTest::keyClick(pane->editorWidget(), Qt::Key_Z, Qt::ControlModifier);
  // Only the second replacement is taken back: each OK is an undo step of its own.
  QCOMPARE(pane->text(), Text(u"7:id; ID=42;"));
}

void TestFFind::regexFaultSaysWhyAndChangesNothing_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<bool>("replace_all");
  QTest::addColumn<QString>("message");
  // Forty a's can be split among the nested repeats of ^(a+)+$ in 2 to the power 39 ways, and the
  // final "!" makes every one of them fail. The search must give up at a limit instead of trying
  // them all.
  const QString runaway = QString(40, QChar('a')) + QStringLiteral("!");
  // The pattern "(a" has two characters; position 3 is just after its end, where the parenthesis
  // is missed.
  const QString bad = QStringLiteral("Find (/Replace): Bad pattern at position 3: missing closing parenthesis");
  const QString stopped =
      QStringLiteral("Find (/Replace): The pattern was stopped: it backtracks too much (match limit exceeded)");
  QTest::newRow("bad pattern, OK") << "a(a"
                                   << "(a" << false << bad;
  QTest::newRow("bad pattern, Replace all") << "a(a"
                                            << "(a" << true << bad;
  QTest::newRow("runaway pattern, OK") << runaway << "^(a+)+$" << false << stopped;
  QTest::newRow("runaway pattern, Replace all") << runaway << "^(a+)+$" << true << stopped;
}

// Replace mode is on in every row, so a match taken by mistake would put an x into the text. The
// caret is set to 1 to show that it stays there too.
void TestFFind::regexFaultSaysWhyAndChangesNothing() {
  QFETCH(QString, text);
  QFETCH(QString, pattern);
  QFETCH(bool, replace_all);
  QFETCH(QString, message);
  Pane* pane = window_->text2();
  pane->setText(molvek::ToText(text));
  pane->setSelection(1, 0);
  FFind* form = findWordIn(pane);
  QVERIFY(form);
  Click(form->OpRegex);
  TypeReplacement(form, QStringLiteral("x"));
  QTest::keyClicks(form->IdMot, pattern);
  QTest::mouseClick(replace_all ? form->BtRplAll : form->OkCerc, Qt::LeftButton);
  QCOMPARE(dialogs_.Messages(), QStringList{message});
  QCOMPARE(ToQString(pane->text()), text);
  QCOMPARE(pane->selectionStart(), 1);
  QCOMPARE(pane->selectionLength(), 0);
}

// Supplies main() with a QApplication and runs the class. The .moc include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFFind)
#include "tst_ffind.moc"
